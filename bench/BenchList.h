#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

// What the benchmarks share: a temporary home of their own and the generated list.

// A new temporary folder that the profile and the program folder live in; the
// program ends when it cannot be made.
inline std::string MakeBenchHome()
{
  char folder[] = "/tmp/rq-bench-XXXXXX";
  if (mkdtemp(folder) == nullptr)
    std::exit(1);
  const std::string root = folder;
  setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
  setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
  return root;
}

// A comma list of records with 10 fields, written line by line through the stream's
// small buffer, so that nothing of it stays in this process's memory. Returns its size.
inline std::uintmax_t WriteBenchList(const std::string& path, int records)
{
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr)
    std::exit(1);
  std::fputs("FirstName,LastName,Email,Company,Street,City,PostalCode,Country,Phone,Notes\r\n", out);
  char line[512];
  for (int i = 0; i < records; ++i) {
    std::snprintf(line, sizeof line,
                  "Person%06d,Lastname%06d,person%06d@example.com,\"Company %d, Inc.\",%d Long Street Name,"
                  "City%d,%05d,Country%d,+1 555 %07d,\"Customer since %d, \"\"gold\"\" tier\"\r\n",
                  i, i, i, i % 997, i % 500, i % 311, i % 100000, i % 50, i, 1990 + i % 30);
    std::fputs(line, out);
  }
  std::fclose(out);
  return std::filesystem::file_size(path);
}
