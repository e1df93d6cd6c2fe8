#include "mail/MailCharset.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <memory>
#include <vector>

#include "platform/TextEncoding.h"
#include "platform/TextTools.h"

namespace {

const char* const UTF8_LABEL = "utf-8";
constexpr std::size_t MAX_CACHED_CONVERTERS = 16;

// A charset label must be a MIME token; this also keeps iconv's "//TRANSLIT" and
// "//IGNORE" suffixes out, which would change or drop text without a word.
bool IsCharsetToken(std::string_view name)
{
  if (name.empty() || name.size() > 40)
    return false;
  for (const char c : name) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    std::strchr("!#$%&'+-^_`{}~.", c) != nullptr;
    if (!ok || c == '\0')
      return false;
  }
  return true;
}

// One conversion descriptor per charset, opened once per thread: opening one costs
// more than converting a whole message.
class CConverter
{
public:
  explicit CConverter(const std::string& charset) : m_Charset(charset)
  {
    m_Cd = iconv_open(charset.c_str(), "UTF-8");
    if (m_Cd == reinterpret_cast<iconv_t>(-1))
      return;
    // A charset that changes plain ASCII would garble every header and boundary.
    std::string probe = "\t\r\n";
    for (char c = 0x20; c < 0x7F; ++c)
      probe += c;
    std::string probed;
    m_bUsable = Convert(probe, probed) && probed == probe;
  }
  ~CConverter()
  {
    if (m_Cd != reinterpret_cast<iconv_t>(-1))
      iconv_close(m_Cd);
  }
  CConverter(const CConverter&) = delete;
  CConverter& operator=(const CConverter&) = delete;

  const std::string& Charset() const { return m_Charset; }
  bool Usable() const { return m_bUsable; }

  bool Convert(std::string_view in, std::string& out)
  {
    if (m_Cd == reinterpret_cast<iconv_t>(-1))
      return false;
    iconv(m_Cd, nullptr, nullptr, nullptr, nullptr);
    out.resize(in.size() * 2 + 16);
    char* inPtr = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    std::size_t done = 0;
    bool flushing = false;
    for (;;) {
      char* outPtr = out.data() + done;
      std::size_t outLeft = out.size() - done;
      const std::size_t rc = flushing ? iconv(m_Cd, nullptr, nullptr, &outPtr, &outLeft)
                                      : iconv(m_Cd, &inPtr, &inLeft, &outPtr, &outLeft);
      done = static_cast<std::size_t>(outPtr - out.data());
      if (rc == static_cast<std::size_t>(-1)) {
        if (errno != E2BIG)
          return false;
        out.resize(out.size() * 2);
        continue;
      }
      if (flushing) {
        out.resize(done);
        return true;
      }
      // A converter that replaced characters it cannot hold counts them here.
      if (rc != 0)
        return false;
      // A stateful charset ends in its initial state.
      flushing = true;
    }
  }

private:
  std::string m_Charset;
  iconv_t m_Cd = reinterpret_cast<iconv_t>(-1);
  bool m_bUsable = false;
};

CConverter& ConverterFor(const std::string& charset)
{
  thread_local std::vector<std::unique_ptr<CConverter>> cache;
  for (auto& converter : cache) {
    if (converter->Charset() == charset)
      return *converter;
  }
  if (cache.size() >= MAX_CACHED_CONVERTERS)
    cache.erase(cache.begin());
  cache.push_back(std::make_unique<CConverter>(charset));
  return *cache.back();
}

}  // namespace

namespace {

char LowerAscii(char c)
{
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

}  // namespace

std::string AsciiLower(std::string_view text)
{
  std::string out(text);
  for (char& c : out)
    c = LowerAscii(c);
  return out;
}

bool IsUtf8Name(std::string_view charset)
{
  return EqualsIgnoringCase(charset, "utf-8") || EqualsIgnoringCase(charset, "utf8");
}

std::string RepairUtf8(std::string_view text)
{
  if (IsValidUtf8(text))
    return std::string(text);
  return Cp1252ToUtf8(text);
}

bool ConvertFromUtf8(const std::string& charset, std::string_view utf8, std::string& out)
{
  if (!IsCharsetToken(charset))
    return false;
  if (IsUtf8Name(charset)) {
    out.assign(utf8);
    return true;
  }
  CConverter& converter = ConverterFor(charset);
  if (!converter.Usable())
    return false;
  // Every usable charset keeps ASCII as it is: the probe made sure.
  if (IsAscii(utf8)) {
    out.assign(utf8);
    return true;
  }
  return converter.Convert(utf8, out);
}

CMailText ConvertForMail(std::string_view utf8, const std::string& charset)
{
  CMailText result;
  const bool valid = IsValidUtf8(utf8);
  const std::string repaired = valid ? std::string() : Cp1252ToUtf8(utf8);
  const std::string_view text = valid ? utf8 : std::string_view(repaired);
  if (!IsUtf8Name(charset) && ConvertFromUtf8(charset, text, result.m_Bytes)) {
    result.m_Charset = charset;
    return result;
  }
  result.m_Bytes.assign(text);
  result.m_Charset = UTF8_LABEL;
  return result;
}
