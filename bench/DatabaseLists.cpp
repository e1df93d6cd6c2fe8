// Loads a 200000-record list and reads every record through the database list
// sources: a dBASE table and an ODBC data source over SQLite. Prints records per
// second and the peak memory of each run (each run is a child process of its own).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "lists/database/DaoListSources.h"
#include "platform/CHeadlessMessageBox.h"

// Needed because posix_spawn in WriteSqlite passes this process's environment on to python3.
extern char** environ;

namespace {

// Both the dBASE table and the SQLite table get this many records, so the runs can be compared.
constexpr int RECORDS = 200000;

// Writes the low 16 bits low byte first, the order the dBASE header uses: 0x1234 becomes 0x34,
// 0x12.
void Put16(std::string& s, unsigned v)
{
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>(v >> 8 & 0xFF);
}

// Low half first, so a 32-bit value also comes out low byte first.
void Put32(std::string& s, unsigned v)
{
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}

// Cuts text to width, then pads with spaces up to width; with right the spaces go in front, so
// Padded("12.50", 12, true) gives seven spaces and then "12.50", as a right-aligned number field.
std::string Padded(std::string text, std::size_t width, bool right = false)
{
  text.resize(std::min(text.size(), width));
  const std::string pad(width - text.size(), ' ');
  return right ? pad + text : text + pad;
}

// A dBASE III table: NAME C(30), EMAIL C(40), CITY C(20), BALANCE N(12,2), JOINED D.
void WriteDbf(const std::string& path)
{
  struct Field { const char* name; char type; int length; int decimals; };
  const std::vector<Field> fields{{"NAME", 'C', 30, 0}, {"EMAIL", 'C', 40, 0}, {"CITY", 'C', 20, 0},
                                  {"BALANCE", 'N', 12, 2}, {"JOINED", 'D', 8, 0}};
  // Starts at 1 for the byte each record opens with (written as a space below): 1 + 30 + 40 + 20 +
  // 12 + 8 = 111 bytes a record.
  int recordLength = 1;
  for (const Field& f : fields)
    recordLength += f.length;
  // The 32-byte main header: 1 + 3 + 4 (record count) + 2 (header size) + 2 (record size) + 17 + 1
  // + 2 bytes.
  std::string header;
  header += '\x03';
  header += std::string("\x7e\x01\x01", 3);
  Put32(header, RECORDS);
  // A 32-byte main header, one 32-byte descriptor per field and one closing byte: 32 + 5 * 32 + 1
  // = 193.
  Put16(header, static_cast<unsigned>(32 + 32 * fields.size() + 1));
  Put16(header, static_cast<unsigned>(recordLength));
  header += std::string(17, '\0');
  header += '\x03';
  header += std::string(2, '\0');
  for (const Field& f : fields) {
    // Each descriptor is 32 bytes, with the name at offset 0, the type at 11, the length at 16 and
    // the decimals at 17; every name here is at most 7 characters, so it never reaches the type
    // byte.
    std::string d(32, '\0');
    d.replace(0, std::string(f.name).size(), f.name);
    d[11] = f.type;
    d[16] = static_cast<char>(f.length);
    d[17] = static_cast<char>(f.decimals);
    header += d;
  }
  header += '\x0D';
  std::FILE* file = std::fopen(path.c_str(), "wb");
  std::fwrite(header.data(), 1, header.size(), file);
  char balance[32];
  for (int i = 0; i < RECORDS; ++i) {
    std::snprintf(balance, sizeof balance, "%.2f", i * 1.25);
    // Each value is padded to its field's exact width, so each record is exactly recordLength
    // bytes long. The date is YYYYMMDD: for i = 9 the month is 10 and gets no leading zero, giving
    // "20011014"; for i = 0 it gives "20010114".
    const std::string record = " " + Padded("Person " + std::to_string(i), 30) +
                               Padded("person" + std::to_string(i) + "@example.com", 40) +
                               Padded("City " + std::to_string(i % 100), 20) + Padded(balance, 12, true) +
                               "2001" + (i % 12 < 9 ? "0" : "") + std::to_string(i % 12 + 1) + "14";
    std::fwrite(record.data(), 1, record.size(), file);
  }
  std::fputc(0x1A, file);
  std::fclose(file);
}

// Builds the same rows as WriteDbf in a SQLite file by running python3 with an inline script. It
// is true only when the spawn worked and the script exited with status 0.
bool WriteSqlite(const std::string& path)
{
  std::vector<std::string> argv{"/usr/bin/python3", "-c", R"py(
import sys, sqlite3
con = sqlite3.connect(sys.argv[1])
con.execute("CREATE TABLE People (Name TEXT, Email TEXT, City TEXT, Balance REAL, Joined DATE)")
con.executemany("INSERT INTO People VALUES (?, ?, ?, ?, ?)",
    (("Person %d" % i, "person%d@example.com" % i, "City %d" % (i % 100), i * 1.25,
      "2001-%02d-14" % (i % 12 + 1)) for i in range(int(sys.argv[2]))))
con.commit()
)py", path, std::to_string(RECORDS)};
  std::vector<char*> raw;
  // argv is not const, so data() yields the char* pointers that posix_spawn wants.
  for (std::string& a : argv)
    raw.push_back(a.data());
  raw.push_back(nullptr);
  pid_t pid = 0;
  int status = 0;
  return posix_spawn(&pid, raw[0], nullptr, nullptr, raw.data(), environ) == 0 && waitpid(pid, &status, 0) == pid &&
         WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Loads the list, reads every record and prints the figures; runs in a child process.
int Measure(const char* label, const CListSource& source)
{
  CHeadlessMessageBox box(std::cerr);
  std::vector<std::string> names;
  int count = 0;
  const auto start = std::chrono::steady_clock::now();
  // Fills names and count. A failed open makes the child exit with 1, which RunChild reports as
  // FAILED.
  auto list = OpenDaoList(source, names, count, box);
  if (!list)
    return 1;
  const auto loaded = std::chrono::steady_clock::now();
  // The buffer is reused for every record. ReadRecord reports in n how many of its slots hold
  // values.
  std::vector<std::string> values(300);
  long bytes = 0;
  for (int i = 0; i < count; ++i) {
    int n = 0;
    if (!list->ReadRecord(i, values, n))
      return 1;
    for (int j = 0; j < n; ++j)
      bytes += static_cast<long>(values[j].size());
  }
  const auto read = std::chrono::steady_clock::now();
  const double loadSeconds = std::chrono::duration<double>(loaded - start).count();
  const double readSeconds = std::chrono::duration<double>(read - loaded).count();
  // The load time and the read time are measured separately. The rate counts only the reads.
  std::printf("%-28s %d records: load %.3f s, read all %.3f s = %.0f records/s (%ld bytes of text)\n", label, count,
              loadSeconds, readSeconds, count / readSeconds, bytes);
  std::fflush(stdout);
  return 0;
}

void RunChild(const char* label, const CListSource& source)
{
  // The buffered output is flushed before fork, so the child does not print the parent's pending
  // text a second time.
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid == 0)
    _exit(Measure(label, source));
  int status = 0;
  rusage usage{};
  // wait4 reports the child's resource use. On Linux ru_maxrss is in KiB, so dividing by 1024
  // gives MiB. Each source's peak memory stays apart from the others because each run gets a fresh
  // process.
  wait4(pid, &status, 0, &usage);
  std::printf("%-28s peak memory %.1f MiB%s\n", label, usage.ru_maxrss / 1024.0,
              WIFEXITED(status) && WEXITSTATUS(status) == 0 ? "" : " (FAILED)");
}

}  // namespace

int main()
{
  char pattern[] = "/tmp/rq-bench-XXXXXX";
  if (mkdtemp(pattern) == nullptr)
    return 1;
  const std::string folder = pattern;
  WriteDbf(folder + "/people.dbf");
  if (!WriteSqlite(folder + "/people.db3"))
    return 1;
  std::FILE* ini = std::fopen((folder + "/odbc.ini").c_str(), "w");
  // Two data sources over the same file. PeopleStep differs only in StepAPI=1, so the last two
  // runs compare that setting alone.
  std::fprintf(ini, "[People]\nDriver=SQLite3\nDatabase=%s/people.db3\n\n"
                    "[PeopleStep]\nDriver=SQLite3\nDatabase=%s/people.db3\nStepAPI=1\n",
               folder.c_str(), folder.c_str());
  std::fclose(ini);
  // The driver manager finds a driver named without a folder in its own driver folder.
  std::FILE* drivers = std::fopen((folder + "/odbcinst.ini").c_str(), "w");
  std::fprintf(drivers, "[SQLite3]\nDriver=libsqlite3odbc.so\n");
  std::fclose(drivers);
  // Set before any fork, so every child inherits them. The driver manager then reads this folder's
  // odbcinst.ini and odbc.ini.
  setenv("ODBCSYSINI", folder.c_str(), 1);
  setenv("ODBCINI", (folder + "/odbc.ini").c_str(), 1);

  CListSource dbf;
  dbf.m_DBFileType = LSK_DBASE;
  // For dBASE the source names the folder, and m_DBTable names the file in it (people.dbf).
  dbf.m_DBFile = folder;
  dbf.m_DBTable = "people";
  dbf.m_DBQuery = "Select * From [people]";
  dbf.m_DAOConnectString = "dBASE 5.0;";
  RunChild("dBASE (.dbf)", dbf);

  // Copied from the dBASE source, so only the fields changed below differ. The DSN in the connect
  // string picks the file, and m_DBFile is cleared.
  CListSource odbc = dbf;
  odbc.m_DBFileType = LSK_ODBC;
  odbc.m_DBFile.clear();
  odbc.m_DBQuery = "Select * From [People]";
  odbc.m_DAOConnectString = "ODBC;DSN=People;";
  RunChild("ODBC (SQLite)", odbc);
  odbc.m_DAOConnectString = "ODBC;DSN=PeopleStep;";
  RunChild("ODBC (SQLite, StepAPI=1)", odbc);

  std::filesystem::remove_all(folder);
  return 0;
}
