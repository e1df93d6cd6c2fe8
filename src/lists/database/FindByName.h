#pragma once

#include <string>
#include <strings.h>
#include <vector>

// The item a stored name means: the one of exactly that name, else the first whose
// name differs only in case (names from Windows projects may differ in case from
// the names here). nullptr when there is none.
template <typename T, typename NameOf>
const T* FindByName(const std::vector<T>& items, const std::string& name, NameOf nameOf)
{
  for (const T& item : items)
    if (nameOf(item) == name)
      return &item;
  for (const T& item : items)
    if (strcasecmp(nameOf(item).c_str(), name.c_str()) == 0)
      return &item;
  return nullptr;
}
