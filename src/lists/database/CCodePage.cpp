/*
 * Converts list text to UTF-8. Text marked as UTF-8 or Windows-1252 is handled by the shared
 * helpers, and any other code page goes through one iconv descriptor, opened in the constructor
 * and closed in the destructor.
 */
#include "lists/database/CCodePage.h"

#include <iconv.h>

#include "lists/database/Iconv.h"
#include "platform/TextEncoding.h"

namespace {

constexpr int CP_UTF8 = 65001;
constexpr int CP_WINDOWS_1252 = 1252;
const iconv_t NO_ICONV = reinterpret_cast<iconv_t>(-1);
constexpr std::string_view REPLACEMENT = "\xEF\xBF\xBD";

}  // namespace

CCodePage::CCodePage(int codePage) : m_CodePage(codePage)
{
  if (codePage != CP_UTF8 && codePage != CP_WINDOWS_1252) {
    const std::string name = "CP" + std::to_string(codePage);
    iconv_t cd = iconv_open("UTF-8", name.c_str());
    if (cd != NO_ICONV)
      m_Iconv = cd;
    else
      m_CodePage = CP_WINDOWS_1252;  // a code page this system does not know
  }
}

CCodePage::~CCodePage()
{
  if (m_Iconv != nullptr)
    iconv_close(static_cast<iconv_t>(m_Iconv));
}

std::string CCodePage::ToUtf8(std::string_view bytes) const
{
  if (IsAscii(bytes))
    return std::string(bytes);
  // Text marked as UTF-8 that does not validate is read as Windows-1252 instead.
  if (m_CodePage == CP_UTF8)
    return IsValidUtf8(bytes) ? std::string(bytes) : Cp1252ToUtf8(bytes);
  if (m_Iconv == nullptr)
    return Cp1252ToUtf8(bytes);

  return IconvAll(m_Iconv, bytes, 1, REPLACEMENT);
}
