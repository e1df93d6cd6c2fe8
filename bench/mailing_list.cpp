// Indexes a comma list, reads every record through ReadRecord in one batch (as a
// bulk read does) and filters all records of the project's list with one
// "contains" condition; prints records per second and the process's peak resident
// memory. The list is the file named on the command line (a
// comma list with a header row), or else one generated of 200000 records with 10
// fields. bench/csv_reader.py times Python's csv.reader on the same file.
//
//   bench_mailing_list [list.csv]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "BenchList.h"
#include "BenchMeasure.h"
#include "lists/CListReads.h"
#include "lists/CMailingList.h"
#include "platform/CHeadlessMessageBox.h"
#include "project/CRavenqulDoc.h"
#include "project/FilterComparison.h"

int main(int argc, char** argv)
{
  const std::string root = MakeBenchHome();

  constexpr int GENERATED_RECORDS = 200000;
  const bool bGiven = argc > 1;
  const std::string path = bGiven ? std::filesystem::absolute(argv[1]).string() : root + "/list.csv";
  const std::uintmax_t bytes =
      bGiven ? std::filesystem::file_size(path) : WriteBenchList(path, GENERATED_RECORDS);
  const long baseKiB = StatusKiB("VmHWM:");

  CHeadlessMessageBox box(std::cerr);
  CListSource source;
  source.m_DBFileType = LSK_COMMA_TEXT;
  source.m_DBFile = path;
  CMailingList list;
  CListOpenFailure failure;

  auto start = BenchClock::now();
  if (!list.Open(source, box, failure) || (!bGiven && list.GetRecordCount() != GENERATED_RECORDS)) {
    std::fprintf(stderr, "%s: the list could not be loaded: %s\n", path.c_str(), failure.m_Text.c_str());
    return 1;
  }
  const double indexSeconds = SecondsSince(start);
  const int records = list.GetRecordCount();
  const int fields = static_cast<int>(list.GetFieldNames().size());

  start = BenchClock::now();
  std::vector<std::string> values;
  std::size_t valueBytes = 0;
  {
    const CListReads reads(list);
    for (int i = 0; i < records; ++i) {
      int count = 0;
      if (!list.ReadRecord(i, values, count)) {
        std::fprintf(stderr, "%s: record %d could not be read\n", path.c_str(), i);
        return 1;
      }
      for (int j = 0; j < count; ++j)
        valueBytes += values[static_cast<std::size_t>(j)].size();
    }
  }
  const double readSeconds = SecondsSince(start);
  list.Close();

  CRavenqulDoc doc(box);
  doc.SetListSource(LSK_COMMA_TEXT, path, "");
  if (!doc.LoadMailingList().Succeeded()) {
    std::fprintf(stderr, "%s: the document could not load the list for the filter\n", path.c_str());
    return 1;
  }
  doc.OnUnselectAllRecipients();
  start = BenchClock::now();
  doc.SelectByQuery(std::min(2, fields - 1), FC_CONTAINS, "7@example", FJ_SINGLE, -1, -1, "", false);
  const double filterSeconds = SecondsSince(start);

  std::printf("list: %s, %d records, %d fields, %.1f MB (%zu bytes of values read)\n", path.c_str(), records, fields,
              static_cast<double>(bytes) / 1e6, valueBytes);
  std::printf("index:      %7.3f s  %10.0f records/s\n", indexSeconds, records / indexSeconds);
  std::printf("read all:   %7.3f s  %10.0f records/s\n", readSeconds, records / readSeconds);
  std::printf("index+read: %7.3f s\n", indexSeconds + readSeconds);
  std::printf("filter:     %7.3f s  %10.0f records/s  (%d selected)\n", filterSeconds, records / filterSeconds,
              doc.GetSelectedCount());
  std::printf("peak resident memory: %ld KiB (%ld KiB before the list was loaded, %ld KiB added)\n",
              StatusKiB("VmHWM:"), baseKiB, StatusKiB("VmHWM:") - baseKiB);
  std::filesystem::remove_all(root);
  return 0;
}
