#pragma once

#include <string>
#include <string_view>

// Converts text of a list file from the code page it was written in to UTF-8.
class CCodePage
{
public:
  // A Windows code page number (437, 850, 1251, 1252, ...); 65001 is UTF-8.
  explicit CCodePage(int codePage);
  ~CCodePage();
  CCodePage(const CCodePage&) = delete;
  CCodePage& operator=(const CCodePage&) = delete;

  // A byte the code page does not define becomes U+FFFD.
  std::string ToUtf8(std::string_view bytes) const;

private:
  int m_CodePage;
  void* m_Iconv = nullptr;  // iconv_t, opened once for every value of the list
};
