// Merges and composes every record of a generated comma list of 200000 records with
// 10 fields into MIME text in memory (no network): a 2 KB plain-text message with a
// few merge fields, and an HTML message with one embedded 50 KB picture. Prints
// messages per second and microseconds per message.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "BenchList.h"
#include "delivery/CEmailComposer.h"
#include "platform/CHeadlessMessageBox.h"
#include "project/CRavenqulDoc.h"
#include "settings/CMessageSettings.h"
#include "settings/COptionsDlg.h"

namespace {

// Has to match the record count the list is written with, because main refuses a list whose count
// differs.
constexpr int RECORDS = 200000;

// About 2 KB of text with five merge fields.
std::string MessageText(const char* lineBreak)
{
  std::string text = std::string("Dear [[FirstName]] [[LastName]],") + lineBreak + lineBreak;
  const std::string paragraph =
      "Thank you for your order with us. We are glad to tell you that everything you asked for is on its way "
      "to [[Street]] in [[City]], and that it should reach you within the next few days.";
  // Whole paragraphs are added until the text reaches 1900 bytes, and the closing lines then take
  // it to about 2 KB.
  while (text.size() < 1900) {
    text += paragraph;
    text += lineBreak;
  }
  return text + "Kind regards," + lineBreak + "The Shop" + lineBreak;
}

void Measure(const char* what, CEmailComposer& composer)
{
  // Runs with default settings at the start of each measure, after main has set the format and
  // body for that measure.
  composer.Prepare(CMessageSettings());
  std::size_t bytes = 0;
  std::string failure;
  const auto start = std::chrono::steady_clock::now();
  for (int record = 0; record < RECORDS; ++record) {
    // Stops the whole benchmark at the first record that cannot be composed, printing its number
    // and the reason.
    if (!composer.ComposeEmail(record, failure)) {
      std::fprintf(stderr, "record %d: %s\n", record, failure.c_str());
      std::exit(1);
    }
    // The total size divided by RECORDS gives the average size each message printed.
    bytes += composer.GetEmail().GetMime().size();
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%-40s %8.0f messages/s %8.1f us/message  (%d messages, %zu bytes each)\n", what, RECORDS / seconds,
              seconds * 1e6 / RECORDS, RECORDS, bytes / RECORDS);
}

}  // namespace

int main()
{
  const std::string root = MakeBenchHome();
  WriteBenchList(root + "/list.csv", RECORDS);
  {
    std::ofstream picture(root + "/picture.png", std::ios::binary);
    // The picture is the PNG signature followed by 50 * 1024 pattern bytes.
    picture << "\x89PNG\r\n\x1a\n";
    for (int i = 0; i < 50 * 1024; ++i)
      picture.put(static_cast<char>(i * 131 + (i >> 7)));
  }

  CHeadlessMessageBox box(std::cerr);
  CRavenqulDoc doc(box);
  doc.SetListSource(LSK_COMMA_TEXT, root + "/list.csv", "");
  // Both measures merge from this loaded list, so a short or failed load ends the program.
  if (!doc.LoadMailingList().Succeeded() || doc.GetRecordCount() != RECORDS)
    return 1;
  doc.GetFiles().SetMessageFile(root + "/message.msg");
  doc.SetTo("[[FirstName]] [[LastName]] <[[Email]]>");
  doc.SetFrom("\"The Shop\" <shop@example.com>\r\n");
  doc.SetSubject("Your order, [[FirstName]]");
  CEmailComposer composer(doc);

  // The composer and document are reused across both measures. Only the format and the body change
  // between them.
  doc.GetOptions().m_MessageFormat = MF_PLAIN_TEXT;
  doc.SetBody(MessageText("\r\n"));
  Measure("plain text, 2 KB, 7 merge fields", composer);

  doc.GetOptions().m_MessageFormat = MF_HTML;
  // The picture is named with a relative path, beside the list in root.
  doc.SetBody("<html><body><img src=\"picture.png\"><p>" + MessageText("<br>\r\n") + "</p></body></html>");
  Measure("HTML, 2 KB, one embedded 50 KB picture", composer);

  std::filesystem::remove_all(root);
  return 0;
}
