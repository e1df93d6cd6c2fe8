/*
 * Positioned reads use fseeko, whose off_t offset can exceed long; a short read fails.
 */
#include "lists/database/TableFileBytes.h"

#include <sys/types.h>

bool ReadAt(std::FILE* file, std::uint64_t offset, void* buffer, std::size_t length)
{
  return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0 && std::fread(buffer, 1, length, file) == length;
}
