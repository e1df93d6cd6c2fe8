/*
 * Reads the contact folders of an Outlook data file with libpst inside a forked child process, so
 * a crash or a hang in the library ends only the child. The child walks the folder tree and turns
 * each contact into a row of values in CONTACT_FIELDS order. It writes them down a pipe as
 * length-prefixed text after a "Y", or writes "N" followed by the error message. The parent waits
 * at most READ_TIME_LIMIT, kills the child once that passes, and rebuilds the folders from the
 * text. Every value comes back as text or null.
 */
#include "lists/database/PstContacts.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <libpst/libpst.h>
#include <memory>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <unordered_set>

#include "lists/database/CDaoException.h"
#include "lists/database/DatabaseFile.h"
#include "lists/database/VariantToText.h"

namespace {

// A damaged file cannot make the walk through its folders go on without end.
constexpr int MAX_ITEMS = 1000000;
// FILETIME counts 100-nanosecond ticks since 1601.
constexpr std::int64_t FILETIME_TICKS_PER_SECOND = 10000000;
// The seconds between 1601 and 1970, which Date subtracts to get Unix seconds.
constexpr std::int64_t FILETIME_SECONDS_TO_1970 = 11644473600;

// A child still running after this is killed and the file is reported as damaged.
constexpr std::chrono::seconds READ_TIME_LIMIT(120);

std::string Damaged(const std::string& path)
{
  return "The file \"" + path + "\" is not an Outlook data file or is damaged.";
}

// The contact table's column names; ContactRow, Serialise and Deserialise all depend on this order
// and count.
const std::vector<std::string> CONTACT_FIELDS = {
    "Title", "First Name", "Middle Name", "Last Name", "Suffix", "Full Name", "Company", "Department",
    "Job Title", "Business Street", "Business City", "Business State", "Business Postal Code",
    "Business Country/Region", "Home Street", "Home City", "Home State", "Home Postal Code", "Home Country/Region",
    "Business Phone", "Business Fax", "Home Phone", "Mobile Phone", "E-mail Address", "E-mail 2 Address",
    "E-mail 3 Address", "Birthday", "Notes"};

CFieldValue Text(pst_item* item, pst_string& text)
{
  // The library converts the string to UTF-8 in place before it is read.
  pst_convert_utf8(item, &text);
  return text.str != nullptr ? CFieldValue::Text(text.str) : CFieldValue();
}

CFieldValue Date(const FILETIME* time)
{
  if (time == nullptr)
    return {};
  // Joins the high and low halves into one 64-bit tick count.
  const std::int64_t ticks = static_cast<std::int64_t>(static_cast<std::uint64_t>(time->dwHighDateTime) << 32 |
                                                       time->dwLowDateTime);
  const std::int64_t seconds = ticks / FILETIME_TICKS_PER_SECOND - FILETIME_SECONDS_TO_1970;
  // Rounds toward the earlier day, so a time before 1970 still gets a non-negative time of day: -1
  // seconds gives day -1 and 86399 seconds.
  const std::int64_t days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
  return CFieldValue::Date(CDateTime::FromUnixDays(days, static_cast<int>(seconds - days * 86400)));
}

// One contact's values in the order of CONTACT_FIELDS.
std::vector<CFieldValue> ContactRow(pst_item* item)
{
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

// Walks a folder's items: contacts go to the folder's table, subfolders are walked
// in turn. items and seen keep a damaged file from making the walk endless.
void WalkFolder(pst_file* file, pst_desc_tree* first, CContactFolder& folder, std::vector<CContactFolder>& folders,
                int& items, std::unordered_set<std::uint64_t>& seen)
{
  // items is shared by reference across the whole recursive walk, so MAX_ITEMS caps all folders
  // together.
  for (pst_desc_tree* d = first; d != nullptr && ++items < MAX_ITEMS; d = d->next) {
    // A descriptor id met a second time is skipped, so a loop in the tree is not walked again.
    if (d->desc == nullptr || !seen.insert(d->d_id).second)
      continue;
    std::unique_ptr<pst_item, decltype(&pst_freeItem)> item(pst_parse_item(file, d, nullptr), &pst_freeItem);
    if (!item)
      continue;
    if (item->folder != nullptr) {
      // A folder comes before its subfolders, as Outlook lists them.
      CContactFolder sub;
      sub.m_Name = Text(item.get(), item->file_as).TextValue();
      // The slot is taken before the children are walked, and subfolders inserted during that walk
      // land at or after it. For folder A holding B, B goes in at 0, then A goes in at 0, giving
      // A, B.
      const auto slot = static_cast<std::ptrdiff_t>(folders.size());
      if (d->child != nullptr)
        WalkFolder(file, d->child, sub, folders, items, seen);
      // A folder with no contacts or no name is left out, but the subfolders it inserted stay.
      if (!sub.m_Contacts.empty() && !sub.m_Name.empty())
        folders.insert(folders.begin() + slot, std::move(sub));
    } else if (item->contact != nullptr && item->type == PST_TYPE_CONTACT) {
      folder.m_Contacts.push_back(ContactRow(item.get()));
    }
  }
}

// The contact folders of the file, read by the library. The library crashes on some
// damaged files, so this runs in a child process of its own.
std::vector<CContactFolder> ReadFolders(const std::string& path)
{
  pst_file file{};
  // closer is created only after a successful open, so a file that failed to open is never closed.
  if (pst_open(&file, path.c_str(), "utf-8") != 0)
    throw CDaoException(Damaged(path));
  std::unique_ptr<pst_file, decltype(&pst_close)> closer(&file, &pst_close);
  // One exception is built up front for the checks that follow.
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
  CContactFolder outside;
  int items = 0;
  std::unordered_set<std::uint64_t> seen;
  // The walk starts at the children of the top folder; contacts directly under the top go into
  // outside, which is not returned.
  WalkFolder(&file, top->child, outside, folders, items, seen);
  return folders;
}

// The folders travel from the child process as text: a count or a length in
// decimal and a line end before every name, value and list; a null value is "-".
void PutText(std::string& out, const std::string& text)
{
  // "Ann" becomes "3\nAnn"; the length lets a text carry line ends of its own.
  out += std::to_string(text.size()) + "\n" + text;
}

std::string Serialise(const std::vector<CContactFolder>& folders)
{
  // The layout is: folder count, then for each folder its name, its contact count and
  // CONTACT_FIELDS.size() values per contact, with no count written for the values.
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

bool TakeNull(const std::string& data, std::size_t& pos)
{
  // A text always starts with its length digits, so "-\n" cannot be mistaken for one; the text "-"
  // is written as "1\n-".
  if (data.compare(pos, 2, "-\n") != 0)
    return false;
  pos += 2;
  return true;
}

std::size_t TakeNumber(const std::string& data, std::size_t& pos)
{
  const std::size_t end = data.find('\n', pos);
  std::size_t value = 0;
  // Parses up to the line end; a missing line end, any non-digit or an overflow throws.
  const auto result = std::from_chars(data.data() + pos, data.data() + std::min(end, data.size()), value);
  if (end == std::string::npos || result.ec != std::errc() || result.ptr != data.data() + end)
    throw CDaoException("The contacts could not be read.");
  pos = end + 1;
  return value;
}

std::string TakeText(const std::string& data, std::size_t& pos)
{
  const std::size_t length = TakeNumber(data, pos);
  // The length is checked against what is left, so a length that is too large throws instead of
  // reading a shorter text.
  if (length > data.size() - pos)
    throw CDaoException("The contacts could not be read.");
  pos += length;
  return data.substr(pos - length, length);
}

std::vector<CContactFolder> Deserialise(const std::string& data)
{
  std::size_t pos = 0;
  // Counts are capped at the data size, so a garbled count cannot ask for a huge allocation before
  // the reads fail.
  std::vector<CContactFolder> folders(std::min<std::size_t>(TakeNumber(data, pos), data.size()));
  for (CContactFolder& folder : folders) {
    folder.m_Name = TakeText(data, pos);
    folder.m_Contacts.resize(std::min<std::size_t>(TakeNumber(data, pos), data.size()));
    for (auto& row : folder.m_Contacts)
      for (std::size_t j = 0; j < CONTACT_FIELDS.size(); ++j)
        row.push_back(TakeNull(data, pos) ? CFieldValue() : CFieldValue::Text(TakeText(data, pos)));
  }
  return folders;
}

}  // namespace

std::vector<CContactFolder> ReadPstContactFolders(const std::string& path)
{
  RequireRegularFile("The Outlook data file", path);
  int fds[2];
  // O_CLOEXEC keeps the pipe ends out of any program the process later executes.
  if (pipe2(fds, O_CLOEXEC) != 0)
    throw CDaoException("The Outlook data file cannot be read: no pipe.");
  const pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    throw CDaoException("The Outlook data file cannot be read: no process.");
  }
  // The child writes its answer and leaves through _exit, skipping the parent's exit handlers and
  // static destructors.
  if (pid == 0) {
    close(fds[0]);
    std::string answer;
    try {
      answer = "Y" + Serialise(ReadFolders(path));
    } catch (const CDaoException& e) {
      answer = "N" + e.m_strDescription;
    }
    for (std::size_t done = 0; done < answer.size();) {
      const ssize_t n = write(fds[1], answer.data() + done, answer.size() - done);
      // A failed write ends the child with status 1, which the parent reports as a damaged file.
      if (n <= 0)
        _exit(1);
      done += static_cast<std::size_t>(n);
    }
    _exit(0);
  }
  close(fds[1]);
  std::string answer;
  // The deadline is fixed once, and each poll waits only for the time that is left.
  const auto deadline = std::chrono::steady_clock::now() + READ_TIME_LIMIT;
  char buffer[65536];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd wait{fds[0], POLLIN, 0};
    // When no time is left, poll is not called and ready is 0, which leads to the kill.
    const int ready = left.count() <= 0 ? 0 : poll(&wait, 1, static_cast<int>(left.count()));
    // A signal the program handles interrupts the wait, not the read.
    if (ready < 0 && errno == EINTR)
      continue;
    if (ready <= 0) {
      // Whatever arrived before the kill is discarded by the exit-status check below.
      kill(pid, SIGKILL);
      break;
    }
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR)
      continue;
    // A read of 0 means the child closed its end of the pipe, so the answer is complete.
    if (n <= 0)
      break;
    answer.append(buffer, static_cast<std::size_t>(n));
  }
  close(fds[0]);
  int status = 0;
  // Reaps the child, retrying when a signal interrupts the wait, so no zombie process remains.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A killed child, a non-zero exit or an empty answer all give the damaged-file message.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || answer.empty())
    throw CDaoException(Damaged(path));
  // After "N" the rest of the answer is the child's error message, thrown unchanged.
  if (answer[0] != 'Y')
    throw CDaoException(answer.substr(1));
  return Deserialise(answer.substr(1));
}


const std::vector<std::string>& PstContactFields()
{
  // The columns in the order of each row's values.
  return CONTACT_FIELDS;
}
