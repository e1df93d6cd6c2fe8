/*
 * Offers the contact folders of an Outlook data file as tables. The constructor reads them all at
 * once: ReadIsolated forks a child that opens the file with libpst and walks its folders with
 * CFolderWalk. The child sends the folders back over a pipe as text, which the parent parses
 * again. Each folder becomes a table with the fixed CONTACT_FIELDS columns. OpenRecordset finds
 * the folder a table statement names and returns a recordset that refers into m_Folders.
 */
#include "project/database/CPstDatabase.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <libpst/libpst.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <unordered_set>

#include "platform/FileIo.h"
#include "project/database/CDaoException.h"
#include "project/database/FindByName.h"
#include "project/database/TableStatement.h"
#include "project/database/VariantToText.h"

namespace {

// A damaged file cannot make the walk through its folders go on without end.
constexpr int MAX_ITEMS = 1000000;
// FILETIME counts 100-nanosecond ticks from 1601-01-01; the second constant is the number of
// seconds from that day to 1970-01-01.
constexpr std::int64_t FILETIME_TICKS_PER_SECOND = 10000000;
constexpr std::int64_t FILETIME_SECONDS_TO_1970 = 11644473600;

// The child gets 120 seconds in all to deliver its answer; after that it is killed.
constexpr std::chrono::seconds READ_TIME_LIMIT(120);

using CContactFolder = CPstDatabase::CContactFolder;

std::string Damaged(const std::string& path)
{
  return "The file \"" + path + "\" is not an Outlook data file or is damaged.";
}

// ContactRow gives its values in this order, and Deserialise reads exactly this many values per
// contact, so a column added here must be added in both.
const std::vector<std::string> CONTACT_FIELDS = {
    "Title", "First Name", "Middle Name", "Last Name", "Suffix", "Full Name", "Company", "Department",
    "Job Title", "Business Street", "Business City", "Business State", "Business Postal Code",
    "Business Country/Region", "Home Street", "Home City", "Home State", "Home Postal Code", "Home Country/Region",
    "Business Phone", "Business Fax", "Home Phone", "Mobile Phone", "E-mail Address", "E-mail 2 Address",
    "E-mail 3 Address", "Birthday", "Notes"};

CFieldValue Text(pst_item* item, pst_string& text)
{
  // Converts the string to UTF-8 in place; a string without text gives a null value.
  pst_convert_utf8(item, &text);
  return text.str != nullptr ? CFieldValue::Text(text.str) : CFieldValue();
}

CFieldValue Date(const FILETIME* time)
{
  if (time == nullptr)
    return {};
  const std::int64_t ticks = static_cast<std::int64_t>(static_cast<std::uint64_t>(time->dwHighDateTime) << 32 |
                                                       time->dwLowDateTime);
  const std::int64_t seconds = ticks / FILETIME_TICKS_PER_SECOND - FILETIME_SECONDS_TO_1970;
  // Days are rounded down, so one second before 1970 gives days -1 and 86399 seconds, which is
  // 1969-12-31 23:59:59.
  const std::int64_t days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
  return CFieldValue::Date(CDateTime::FromUnixDays(days, static_cast<int>(seconds - days * 86400)));
}

// One contact's values in the order of CONTACT_FIELDS.
std::vector<CFieldValue> ContactRow(pst_item* item)
{
  // The caller makes sure the item has a contact part. The three e-mail columns come from address1
  // to address3, and Notes comes from the item's body.
  pst_item_contact& c = *item->contact;
  return {Text(item, c.display_name_prefix), Text(item, c.first_name), Text(item, c.middle_name),
          Text(item, c.surname), Text(item, c.suffix), Text(item, c.fullname), Text(item, c.company_name),
          Text(item, c.department), Text(item, c.job_title), Text(item, c.business_street),
          Text(item, c.business_city), Text(item, c.business_state), Text(item, c.business_postal_code),
          Text(item, c.business_country), Text(item, c.home_street), Text(item, c.home_city),
          Text(item, c.home_state), Text(item, c.home_postal_code), Text(item, c.home_country),
          Text(item, c.business_phone), Text(item, c.business_fax), Text(item, c.home_phone),
          Text(item, c.mobile_phone), Text(item, c.address1), Text(item, c.address2), Text(item, c.address3),
          Date(c.birthday), Text(item, item->body)};
}

// Walks a folder's items: contacts go to the folder's table, subfolders are walked in turn.
class CFolderWalk
{
public:
  explicit CFolderWalk(pst_file* file) : m_File(file) {}

  void Walk(pst_desc_tree* first, CContactFolder& folder, std::vector<CContactFolder>& folders)
  {
    // m_Items counts across the whole recursive walk, so MAX_ITEMS bounds all the items visited,
    // and once it is reached every loop up the recursion stops. m_Seen skips descriptor ids met
    // before, so a damaged tree that links back is not walked twice.
    for (pst_desc_tree* d = first; d != nullptr && ++m_Items < MAX_ITEMS; d = d->next) {
      if (d->desc == nullptr || !m_Seen.insert(d->d_id).second)
        continue;
      // Each item is freed when the loop moves on. Items that cannot be parsed, and items that are
      // neither folders nor contacts, are skipped.
      std::unique_ptr<pst_item, decltype(&pst_freeItem)> item(pst_parse_item(m_File, d, nullptr), &pst_freeItem);
      if (!item)
        continue;
      if (item->folder != nullptr) {
        // A folder comes before its subfolders, as Outlook lists them.
        CContactFolder sub;
        sub.m_Name = Text(item.get(), item->file_as).TextValue();
        // The folder's place is noted before its subfolders are walked and appended; inserting at
        // that place afterwards puts the folder ahead of them. A folder with no contacts or no
        // name is left out, while its subfolders stay.
        const auto slot = static_cast<std::ptrdiff_t>(folders.size());
        if (d->child != nullptr)
          Walk(d->child, sub, folders);
        if (!sub.m_Contacts.empty() && !sub.m_Name.empty())
          folders.insert(folders.begin() + slot, std::move(sub));
      } else if (item->contact != nullptr && item->type == PST_TYPE_CONTACT) {
        folder.m_Contacts.push_back(ContactRow(item.get()));
      }
    }
  }

private:
  pst_file* m_File;
  int m_Items = 0;
  std::unordered_set<std::uint64_t> m_Seen;
};

// The contacts of one folder, held for the export.
class CContactRecordset : public IDaoRecordset
{
public:
  // Keeps a reference, so the CPstDatabase whose m_Folders holds the folder must outlive the
  // recordset.
  explicit CContactRecordset(const CContactFolder& folder) : m_Folder(folder) {}

  int GetFieldCount() override { return static_cast<int>(CONTACT_FIELDS.size()); }
  std::string GetFieldName(int index) override
  {
    if (index < 0 || index >= GetFieldCount())
      throw CDaoException::NoSuchField();
    return CONTACT_FIELDS[static_cast<std::size_t>(index)];
  }
  long GetRecordCount() override { return static_cast<long>(m_Folder.m_Contacts.size()); }
  void SetAbsolutePosition(long index) override
  {
    if (index < 0 || index >= GetRecordCount())
      throw CDaoException::NoCurrentRecord();
    m_Current = index;
  }
  CFieldValue GetFieldValue(int index) override
  {
    // No value is given before SetAbsolutePosition has chosen a record.
    if (m_Current < 0 || index < 0 || index >= GetFieldCount())
      throw CDaoException::NoCurrentRecord();
    return m_Folder.m_Contacts[static_cast<std::size_t>(m_Current)][static_cast<std::size_t>(index)];
  }

private:
  const CContactFolder& m_Folder;
  long m_Current = -1;
};

// The contact folders of the file, read by the library. The library crashes on some
// damaged files, so this runs in a child process of its own (ReadIsolated).
std::vector<CContactFolder> ReadFolders(const std::string& path)
{
  pst_file file{};
  if (pst_open(&file, path.c_str(), "utf-8") != 0)
    throw CDaoException(Damaged(path));
  // The file is closed on every way out, thrown exceptions included.
  std::unique_ptr<pst_file, decltype(&pst_close)> closer(&file, &pst_close);
  const CDaoException damaged(Damaged(path));
  if (pst_load_index(&file) != 0 || file.d_head == nullptr)
    throw damaged;
  pst_load_extended_attributes(&file);
  std::unique_ptr<pst_item, decltype(&pst_freeItem)> root(pst_parse_item(&file, file.d_head, nullptr),
                                                         &pst_freeItem);
  if (!root || root->message_store == nullptr)
    throw damaged;
  pst_desc_tree* top = pst_getTopOfFolders(&file, root.get());
  if (top == nullptr)
    throw damaged;
  std::vector<CContactFolder> folders;
  // Contacts lying directly under the top of the folders are gathered here and never offered.
  CContactFolder outside;
  CFolderWalk(&file).Walk(top->child, outside, folders);
  return folders;
}

// The folders travel from the child process as text: a count or a length in
// decimal and a line end before every name, value and list; a null value is "-".
void PutText(std::string& out, const std::string& text)
{
  // The length prefix lets names and values contain line ends: "Work" is sent as "4\nWork", with
  // nothing after it.
  out += std::to_string(text.size()) + "\n" + text;
}

std::string Serialise(const std::vector<CContactFolder>& folders)
{
  // The layout is the folder count, then for each folder its name, its contact count and, for each
  // contact, CONTACT_FIELDS.size() values. Every value goes through VariantToText, so a birthday
  // reaches the parent as text, not as a date.
  std::string out = std::to_string(folders.size()) + "\n";
  for (const CContactFolder& folder : folders) {
    PutText(out, folder.m_Name);
    out += std::to_string(folder.m_Contacts.size()) + "\n";
    for (const auto& row : folder.m_Contacts)
      for (const CFieldValue& value : row)
        if (value.IsNull())
          out += "-\n";
        else
          PutText(out, VariantToText(value));
  }
  return out;
}

class CReader
{
public:
  explicit CReader(const std::string& data) : m_Data(data) {}
  bool Null()
  {
    // A length is digits, so it cannot start with "-\n"; a null value is therefore told apart by
    // its first bytes.
    if (m_Data.compare(m_Pos, 2, "-\n") != 0)
      return false;
    m_Pos += 2;
    return true;
  }
  std::size_t Number()
  {
    const std::size_t end = m_Data.find('\n', m_Pos);
    std::size_t value = 0;
    // The number must fill everything up to the line end; a missing line end, a sign or any other
    // byte throws. Capping the range at the size keeps from_chars inside the data when no line end
    // is left.
    const auto result = std::from_chars(m_Data.data() + m_Pos, m_Data.data() + std::min(end, m_Data.size()), value);
    if (end == std::string::npos || result.ec != std::errc() || result.ptr != m_Data.data() + end)
      throw CDaoException("The contacts could not be read.");
    m_Pos = end + 1;
    return value;
  }
  std::string Text()
  {
    const std::size_t length = Number();
    // The length is checked against the bytes left, so a cut answer throws instead of reading past
    // the end.
    if (length > m_Data.size() - m_Pos)
      throw CDaoException("The contacts could not be read.");
    m_Pos += length;
    return m_Data.substr(m_Pos - length, length);
  }

private:
  // Refers to the caller's string, which must live as long as the reader.
  const std::string& m_Data;
  std::size_t m_Pos = 0;
};

std::vector<CContactFolder> Deserialise(const std::string& data)
{
  CReader in(data);
  // Counts are capped at the data's size, so a wrong count cannot cause a huge allocation. A real
  // answer needs more bytes than it has entries, and reading past its end throws.
  std::vector<CContactFolder> folders(std::min<std::size_t>(in.Number(), data.size()));
  for (CContactFolder& folder : folders) {
    folder.m_Name = in.Text();
    folder.m_Contacts.resize(std::min<std::size_t>(in.Number(), data.size()));
    for (auto& row : folder.m_Contacts)
      for (std::size_t j = 0; j < CONTACT_FIELDS.size(); ++j)
        row.push_back(in.Null() ? CFieldValue() : CFieldValue::Text(in.Text()));
  }
  return folders;
}

// Reads the folders in a child process, so that a crash or an endless loop of the
// library on a damaged file ends in a message instead of ending the program.
std::vector<CContactFolder> ReadIsolated(const std::string& path)
{
  if (!IsReadableFile(path))
    throw CDaoException("The Outlook data file \"" + path + "\" cannot be found.");
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0)
    throw CDaoException("The Outlook data file cannot be read: no pipe.");
  const pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    throw CDaoException("The Outlook data file cannot be read: no process.");
  }
  if (pid == 0) {
    // The child closes its copy of the read end; the parent closes the write end, so its read sees
    // end of file once the child exits.
    close(fds[0]);
    std::string answer;
    try {
      // The answer is "Y" followed by the serialised folders, or "N" followed by the error text.
      answer = "Y" + Serialise(ReadFolders(path));
    } catch (const CDaoException& e) {
      answer = "N" + e.m_strDescription;
    }
    // The write is repeated until all of it is sent, since the pipe may take it in parts; a failed
    // write ends the child with status 1. _exit leaves without running the destructors and exit
    // handlers the child copied from the parent.
    for (std::size_t done = 0; done < answer.size();) {
      const ssize_t n = write(fds[1], answer.data() + done, answer.size() - done);
      if (n <= 0)
        _exit(1);
      done += static_cast<std::size_t>(n);
    }
    _exit(0);
  }
  close(fds[1]);
  std::string answer;
  const auto deadline = std::chrono::steady_clock::now() + READ_TIME_LIMIT;
  char buffer[65536];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd wait{fds[0], POLLIN, 0};
    // The wait lasts the time left to the deadline. When that runs out, or poll fails, the child
    // is killed, and its exit by signal is turned into the damaged-file message below.
    if (left.count() <= 0 || poll(&wait, 1, static_cast<int>(left.count())) <= 0) {
      kill(pid, SIGKILL);
      break;
    }
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    // A read of 0 is end of file: the child has closed its end by exiting.
    if (n <= 0)
      break;
    answer.append(buffer, static_cast<std::size_t>(n));
  }
  close(fds[0]);
  int status = 0;
  // Reaps the child, waiting again when a signal interrupts the wait.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // An abnormal exit, a failed write in the child, or no answer at all counts as a damaged file.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || answer.empty())
    throw CDaoException(Damaged(path));
  // The child's own message, as its CDaoException gave it, is passed on.
  if (answer[0] != 'Y')
    throw CDaoException(answer.substr(1));
  return Deserialise(answer.substr(1));
}

}  // namespace

const std::vector<std::string>& CPstDatabase::ContactFields()
{
  return CONTACT_FIELDS;
}

// All reading happens here; a file that cannot be read makes the constructor throw CDaoException.
CPstDatabase::CPstDatabase(const std::string& path, std::string connect)
  : m_Folders(ReadIsolated(path)), m_Connect(std::move(connect))
{
}

std::vector<CDaoObjectInfo> CPstDatabase::GetTableDefs()
{
  std::vector<CDaoObjectInfo> tables;
  for (const CContactFolder& folder : m_Folders)
    tables.push_back({folder.m_Name, {}, 0});
  return tables;
}

std::unique_ptr<IDaoRecordset> CPstDatabase::OpenRecordset(const std::string& statement)
{
  // When the statement names no table, the message quotes the whole statement.
  const std::optional<std::string> name = ParseTableStatement(statement);
  const CContactFolder* folder =
      name ? FindByName(m_Folders, *name, [](const CContactFolder& f) { return f.m_Name; }) : nullptr;
  if (folder == nullptr)
    throw CDaoException("The Outlook data file holds no contact folder \"" + name.value_or(statement) + "\".");
  return std::make_unique<CContactRecordset>(*folder);
}
