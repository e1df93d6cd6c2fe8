// Builds and writes messages through CkEmail and CkMht alone (no merge, no network):
// a 2 KB plain-text message, and an HTML message with one embedded 50 KB picture.
// Prints messages per second and microseconds per message.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "mail/CkEmail.h"
#include "mail/CkMht.h"

namespace {

std::string BodyText(std::size_t size)
{
  // The line holds non-ASCII characters, so the body has bytes outside US-ASCII.
  const std::string line = "Liebe Anna, wir freuen uns über Ihre Bestellung Nr. 4711 vom Montag. ";
  std::string text;
  while (text.size() < size) {
    text += line;
    // Line breaks are added only when the length happens to be a multiple of 3, so lines vary in
    // length.
    if (text.size() % 3 == 0)
      text += "\r\n";
  }
  // Trimmed so the body is exactly size bytes.
  return text.substr(0, size);
}

void FillEnvelope(CkEmail& email, int i)
{
  email.AddTo("", "Anna Beispiel <anna" + std::to_string(i) + "@example.com>");
  email.AddCC("", "");
  email.AddBcc("", "");
  email.put_Subject("Ihre Bestellung Nr. " + std::to_string(i) + " – Grüße");
  email.put_From("Shop <shop@example.com>");
  email.AddHeaderField("Importance", "High");
  email.AddHeaderField("X-Campaign: spring", "");
}

template <typename Build>
void Measure(const char* what, int count, Build build)
{
  std::size_t bytes = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < count; ++i)
    bytes += build(i);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%-44s %8.0f messages/s %8.1f us/message  (%zu bytes each)\n", what, count / seconds,
              seconds * 1e6 / count, bytes / static_cast<std::size_t>(count));
}

}  // namespace

int main()
{
  std::string folder = (std::filesystem::temp_directory_path() / "rq-bench-XXXXXX").string();
  // mkdtemp rewrites the trailing X's of the string in place, so folder then names the folder it
  // created.
  if (mkdtemp(folder.data()) == nullptr)
    return 1;
  {
    std::ofstream picture(folder + "/picture.png", std::ios::binary);
    picture << "\x89PNG\r\n\x1a\n";
    for (int i = 0; i < 50 * 1024; ++i)
      picture.put(static_cast<char>(i * 131 + (i >> 7)));
  }
  const std::string plain = BodyText(2048);
  const std::string html = "<html><body><p>" + BodyText(2048) + "</p><img src=\"picture.png\"></body></html>";

  // One CkEmail serves every message. Each build first clears recipients and attachments, so
  // messages do not pile up on one another.
  CkEmail email;
  Measure("plain text, 2 KB, ISO-8859-1", 100000, [&](int i) {
    email.ClearTo();
    email.ClearCC();
    email.ClearBcc();
    email.DropAttachments();
    email.put_Charset("ISO-8859-1");
    email.put_EmailDate(email.get_LocalDate());
    email.SetMbPlainTextBody("ISO-8859-1", plain);
    FillEnvelope(email, i);
    return email.GetMime().size();
  });
  Measure("HTML, 2 KB, one embedded 50 KB picture", 20000, [&](int i) {
    email.ClearTo();
    email.ClearCC();
    email.ClearBcc();
    email.DropAttachments();
    email.put_Charset("ISO-8859-1");
    email.put_EmailDate(email.get_LocalDate());
    // A new CkMht for each message, with its base folder set so that the relative picture.png is
    // found in folder.
    CkMht mht;
    mht.put_UseCids(true);
    mht.put_EmbedLocalOnly(true);
    mht.put_BaseFolder(folder);
    mht.HtmlToEmail(html, email);
    FillEnvelope(email, i);
    return email.GetMime().size();
  });
  std::filesystem::remove_all(folder);
  return 0;
}
