#pragma once

#include <cstddef>
#include <string>
#include <unordered_set>

#include "lists/database/Pxlib.h"

// Memory and messages of one pxlib document. The library frees some blocks twice
// when it fails to open a damaged table; every block it takes is noted here, a
// block that is not (or no longer) noted is not freed again, and what is left when
// the document goes is freed at once.
class CPxArena
{
public:
  CPxArena() = default;
  ~CPxArena();
  CPxArena(const CPxArena&) = delete;
  CPxArena& operator=(const CPxArena&) = delete;

  // A new document whose memory and messages go through this arena.
  pxdoc_t* NewDocument();
  // Frees every block the library still holds (the document included).
  void FreeAll();

  // The library's last message.
  std::string m_Error;

private:
  static void* Allocate(pxdoc_t* doc, std::size_t size, const char* caller);
  static void* Reallocate(pxdoc_t* doc, void* block, std::size_t size, const char* caller);
  static void Free(pxdoc_t* doc, void* block);
  static void KeepError(pxdoc_t* doc, int level, const char* message, void* data);

  std::unordered_set<void*> m_Blocks;
};
