// Indexes a generated comma list of 200000 records with 10 fields, reads every
// record through ReadRecord and filters all records with one "contains" condition;
// prints records per second and the process's peak resident memory.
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
#include "platform/CHeadlessMessageBox.h"
#include "project/CRavenqulDoc.h"
#include "project/FilterComparison.h"

int main()
{
  const std::string root = MakeBenchHome();

  constexpr int RECORDS = 200000;
  const std::string path = root + "/list.csv";
  const std::uintmax_t bytes = WriteBenchList(path, RECORDS);
  const long baseKiB = StatusKiB("VmHWM:");

  CHeadlessMessageBox box(std::cerr);
  CRavenqulDoc doc(box);
  doc.SetListSource(LSK_COMMA_TEXT, path, "");

  auto start = BenchClock::now();
  if (!doc.LoadMailingList() || doc.GetRecordCount() != RECORDS)
    return 1;
  const double indexSeconds = SecondsSince(start);

  start = BenchClock::now();
  std::vector<std::string> values;
  std::size_t valueBytes = 0;
  for (int i = 0; i < doc.GetRecordCount(); ++i) {
    int selected = 0;
    int result = 0;
    int count = 0;
    if (!doc.ReadRecord(i, selected, result, values, count) || count != 10)
      return 1;
    valueBytes += values[9].size();
  }
  const double readSeconds = SecondsSince(start);

  doc.OnUnselectAllRecipients();
  start = BenchClock::now();
  doc.SelectByQuery(2, FC_CONTAINS, "7@example", FJ_SINGLE, -1, -1, "", false);
  const double filterSeconds = SecondsSince(start);

  std::printf("list: %d records, 10 fields, %.1f MB (%zu bytes of notes read)\n", RECORDS, bytes / 1e6, valueBytes);
  std::printf("index:      %7.3f s  %10.0f records/s\n", indexSeconds, RECORDS / indexSeconds);
  std::printf("read all:   %7.3f s  %10.0f records/s\n", readSeconds, RECORDS / readSeconds);
  std::printf("index+read: %7.3f s\n", indexSeconds + readSeconds);
  std::printf("filter:     %7.3f s  %10.0f records/s  (%d selected)\n", filterSeconds, RECORDS / filterSeconds,
              doc.GetSelectedCount());
  std::printf("peak resident memory: %ld KiB (%ld KiB before the list was loaded, %ld KiB added)\n",
              StatusKiB("VmHWM:"), baseKiB, StatusKiB("VmHWM:") - baseKiB);
  std::filesystem::remove_all(root);
  return 0;
}
