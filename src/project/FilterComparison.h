#pragma once

// The test of one filter condition.
enum FilterComparison
{
  FC_EQUALS = 0,
  FC_NOT_EQUAL = 1,
  FC_CONTAINS = 2,
  FC_GREATER = 3,
  FC_GREATER_EQUAL = 4,
  FC_LESS = 5,
  FC_LESS_EQUAL = 6,
  FC_VALID_ADDRESS = 7,
  FC_SEND_FAILED = 8,
  FC_SEND_SUCCEEDED = 9,
};

// How the two conditions of a filter combine.
enum FilterJoin
{
  FJ_SINGLE = -1,
  FJ_AND = 0,
  FJ_OR = 1,
};
