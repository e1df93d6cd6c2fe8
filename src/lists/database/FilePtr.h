#pragma once

#include <cstdio>
#include <memory>

struct CFileCloser
{
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// A C stream that closes itself.
using FilePtr = std::unique_ptr<std::FILE, CFileCloser>;
