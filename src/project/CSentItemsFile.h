#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "platform/RegularFile.h"

class CKeptFile;

// One send result as the project's send history keeps it.
struct CSentItem
{
  bool m_bSent = false;  // a successful send; failures and excluded addresses are not
  std::string m_Address;
  std::string m_Time;
  std::string m_StatusText;
};

// The project's sent-items status file and its archive: text beside the project,
// one line "flag,address,time,status" per result, CR LF line ends. Every result is
// appended at once, so the history survives a crash during a send run. A CR or LF
// in a text is written as a blank, so that one result is always one line. Neither
// file is ever written through a symbolic link.
class CSentItemsFile
{
public:
  // "<project path without its extension>-SendItemStatus.txt"
  static std::string StatusFilePath(const std::string& projectPath);
  // "<project path without its extension>-SendItemStatus-Archive.txt"
  static std::string ArchiveFilePath(const std::string& projectPath);
  // "Fri 12/11/2026 05:20 AM": English names whatever the locale, as the file is shared.
  static std::string FormatTime(std::time_t time);

  // Appends one line with the texts whole, on the descriptor file keeps for path;
  // false, with the reason, when the file cannot be written or is no regular file (a
  // symbolic link is not followed). The line is in the file whole or not at all, and
  // always on a line of its own.
  static bool Append(CKeptFile& file, const std::string& path, const CSentItem& item, std::string& reason);
  // Rewrites the file from the list, each text cut to 255 bytes.
  static bool Write(const std::string& path, const std::vector<CSentItem>& items);
  // The entries of the file: Read, or Missing when nothing is at the path, or
  // Unreadable with the reason. Lines may be of any length, in UTF-8 or Windows-1252;
  // a line that does not start with its flag number is skipped. The second form is
  // true only when the file was read.
  static FilePresence Read(const std::string& path, std::vector<CSentItem>& items, std::string& reason);
  static bool Read(const std::string& path, std::vector<CSentItem>& items);
  // Adds the status file's lines, unchanged, to the end of the archive, except its
  // first archivedLines lines, which an earlier archiving put there already.
  static bool AppendToArchive(const std::string& statusPath, const std::string& archivePath,
                              std::size_t archivedLines);
};
