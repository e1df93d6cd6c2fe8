/*
 * Converts between UTF-8 and native-order UTF-16 through iconv, keeping one descriptor per
 * direction and thread, and yields empty text when a descriptor cannot be opened.
 */
#include "lists/database/Utf16.h"

#include <bit>
#include <iconv.h>

#include "lists/database/Iconv.h"

namespace {

// Native order lets the bytes iconv writes be read directly as char16_t.
constexpr const char* NATIVE_UTF16 = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

// One descriptor per direction for the life of the program: the ODBC reader
// converts every value of every record.
void* Descriptor(const char* to, const char* from)
{
  iconv_t cd = iconv_open(to, from);
  return cd == reinterpret_cast<iconv_t>(-1) ? nullptr : cd;
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view utf8)
{
  thread_local void* const cd = Descriptor(NATIVE_UTF16, "UTF-8");
  if (cd == nullptr)
    return {};
  const char16_t replacement = 0xFFFD;
  // The replacement passed is U+FFFD as two native-order bytes; an odd trailing byte is dropped by
  // the division.
  const std::string bytes = IconvAll(cd, utf8, 1, std::string_view(reinterpret_cast<const char*>(&replacement), 2));
  return std::u16string(reinterpret_cast<const char16_t*>(bytes.data()), bytes.size() / 2);
}

std::string Utf16ToUtf8(std::u16string_view utf16)
{
  thread_local void* const cd = Descriptor("UTF-8", NATIVE_UTF16);
  if (cd == nullptr)
    return {};
  return IconvAll(cd, std::string_view(reinterpret_cast<const char*>(utf16.data()), utf16.size() * 2), 2,
                  "\xEF\xBF\xBD");
}
