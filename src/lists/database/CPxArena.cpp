#include "lists/database/CPxArena.h"

#include <cstdlib>

namespace {

// The library allocates its document before it knows whose it is; the arena that
// is creating one is found here.
thread_local CPxArena* g_pCreating = nullptr;

}  // namespace

CPxArena::~CPxArena()
{
  FreeAll();
}

pxdoc_t* CPxArena::NewDocument()
{
  g_pCreating = this;
  pxdoc_t* doc = PX_new3(KeepError, Allocate, Reallocate, Free, this);
  g_pCreating = nullptr;
  return doc;
}

void CPxArena::FreeAll()
{
  for (void* block : m_Blocks)
    std::free(block);
  m_Blocks.clear();
}

void* CPxArena::Allocate(pxdoc_t* doc, std::size_t size, const char*)
{
  CPxArena* arena = doc != nullptr ? static_cast<CPxArena*>(doc->errorhandler_user_data) : g_pCreating;
  void* block = std::calloc(1, size == 0 ? 1 : size);
  if (block != nullptr && arena != nullptr)
    arena->m_Blocks.insert(block);
  return block;
}

void* CPxArena::Reallocate(pxdoc_t* doc, void* block, std::size_t size, const char*)
{
  auto* arena = static_cast<CPxArena*>(doc->errorhandler_user_data);
  if (block != nullptr && arena->m_Blocks.erase(block) == 0)
    block = nullptr;  // not ours: start afresh rather than touch it
  void* moved = std::realloc(block, size == 0 ? 1 : size);
  if (moved != nullptr)
    arena->m_Blocks.insert(moved);
  else if (block != nullptr)
    arena->m_Blocks.insert(block);
  return moved;
}

void CPxArena::Free(pxdoc_t* doc, void* block)
{
  // The document itself is the last block freed; its arena is read before.
  auto* arena = static_cast<CPxArena*>(doc->errorhandler_user_data);
  if (block != nullptr && arena->m_Blocks.erase(block) != 0)
    std::free(block);
}

void CPxArena::KeepError(pxdoc_t*, int, const char* message, void* data)
{
  static_cast<CPxArena*>(data)->m_Error = message != nullptr ? message : "";
}
