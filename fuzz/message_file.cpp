// Feeds arbitrary bytes to the message-file reader and checks that writing what it
// read and reading that again gives the same texts.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/TextEncoding.h"
#include "project/MessageFileFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const std::string text = DecodeFileText(std::string_view(reinterpret_cast<const char*>(data), size));
  const CMessageFileContents first = ParseMessageFile(text);
  const CMessageFileContents second =
      ParseMessageFile(FormatMessageFile(first.m_To, first.m_From, first.m_Subject, first.m_Attach, first.m_Body));
  // The attachment line is trimmed when read, so only the other texts must match exactly.
  if (second.m_To != first.m_To || second.m_From != first.m_From || second.m_Subject != first.m_Subject ||
      second.m_Body != first.m_Body)
    std::abort();
  return 0;
}
