// A library that leaves a mark when it is loaded: its constructor writes the file
// that RQ_LOADED_MARKER names. Tests hand it to code that must never load it.
#include <cstdio>
#include <cstdlib>

namespace {

__attribute__((constructor)) void LeaveMark()
{
  const char* path = std::getenv("RQ_LOADED_MARKER");
  if (path == nullptr)
    return;
  if (std::FILE* file = std::fopen(path, "w")) {
    std::fputs("loaded\n", file);
    std::fclose(file);
  }
}

}  // namespace
