// Feeds arbitrary text to the document as a project file, opened beside a message
// file and a comma list, and checks that a project that opens saves and opens again
// with the same settings. The text is also taken as an INI file in which a value
// written reads back as written, before and after the file is saved.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "lists/CMailingList.h"
#include "platform/ISecretStore.h"
#include "project/MessageFileFormat.h"
#include "settings/CIniFile.h"
#include "settings/PrivateProfile.h"
#include "settings/ProfileStore.h"

namespace {

// Every database opens with the same two records: the databases themselves have
// targets of their own, and a project file must not reach a server. Text lists are
// read by their own readers.
class CTwoRecordDatabase : public IMailingList
{
public:
  bool Open(const CListSource& source, IMessageBox& messageBox, CListOpenFailure& failure) override
  {
    if (!IsDatabaseListKind(source.m_DBFileType) && !m_TextLists.Open(source, messageBox, failure))
      return false;
    m_bDatabase = IsDatabaseListKind(source.m_DBFileType);
    return true;
  }
  const std::vector<std::string>& GetFieldNames() const override
  {
    return m_bDatabase ? m_FieldNames : m_TextLists.GetFieldNames();
  }
  int GetRecordCount() const override { return m_bDatabase ? 2 : m_TextLists.GetRecordCount(); }
  bool ReadRecord(int record, std::vector<std::string>& values, int& count) override
  {
    if (!m_bDatabase)
      return m_TextLists.ReadRecord(record, values, count);
    values = {"Ann", "ann@example.com"};
    count = 2;
    return true;
  }
  std::string GetReadError() const override { return m_bDatabase ? "" : m_TextLists.GetReadError(); }
  void Close() override { m_TextLists.Close(); }

private:
  CMailingList m_TextLists;
  bool m_bDatabase = false;
  std::vector<std::string> m_FieldNames{"Name", "Email"};
};

void WriteFile(const std::string& path, std::string_view bytes)
{
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  Check(static_cast<bool>(out));
}

struct CProjectSettings
{
  std::string m_MessageFile, m_DBFile, m_DBTable, m_DBQuery, m_DAOConnectString, m_ODBCDSN, m_ODBCLogin,
      m_ODBCPassword;
  int m_DBFileType = 0;
  int m_LastIndexSent = 0;
  bool operator==(const CProjectSettings&) const = default;
};

CProjectSettings SettingsOf(const CRavenqulDoc& doc)
{
  const CListSource& source = doc.GetListSource();
  return {doc.GetFiles().GetMessageFile(),   source.m_DBFile,       source.m_DBTable,     source.m_DBQuery,
          source.m_DAOConnectString, doc.GetOdbcDsn(), doc.GetOdbcLogin(), source.m_ODBCPassword,
          source.m_DBFileType, doc.GetLastIndexSent()};
}

// A value written into the text reads back, also once the text is saved and read.
void CheckIniFile(std::string_view text)
{
  CIniFile ini;
  ini.Parse(text);
  std::string value(text.substr(0, 40));
  for (char& c : value) {
    // A line break is written as a blank and a NUL ends a value: neither reads back.
    if (c == '\r' || c == '\n' || c == '\0')
      c = ' ';
  }
  ini.Set("Settings", "DBTable", value);
  Check(ini.Get("Settings", "DBTable") == value);
  CIniFile saved;
  saved.Parse(ini.Serialize());
  Check(saved.Get("Settings", "DBTable") == value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckIniFile(text);

  static const std::string folder = std::string(FuzzHome()) + "/project";
  static const std::string path = folder + "/Letter.prj";
  static CRavenqulDoc& doc = []() -> CRavenqulDoc& {
    CRavenqulDoc& made = FuzzDocument();
    made.SetMailingList(std::make_unique<CTwoRecordDatabase>());
    return made;
  }();

  // A project of its own each time: the files of the last one are gone, and so are
  // what the profile functions remember of its project file and its password.
  std::filesystem::remove_all(folder);
  (void)GetPrivateProfileString("Settings", "Version", "", path);
  GetSecretStore().Remove({"ODBCPassword", path});
  std::filesystem::create_directories(folder);
  WriteFile(path, text);
  WriteFile(folder + "/Letter.msg",
            FormatMessageFile("[[Email]]", "me@example.com", "Hello", "", "Dear [[Name]]\r\n"));
  WriteFile(folder + "/people.csv", "Name,Email\r\nAnn,ann@example.com\r\nBob,bob@example.com\r\n");

  if (!doc.OnOpenDocument(path))
    return 0;
  CProjectSettings opened = SettingsOf(doc);
  Check(doc.OnSaveDocument(path).Succeeded());
  Check(doc.OnOpenDocument(path).Succeeded());
  CProjectSettings reopened = SettingsOf(doc);
  // The stored form of a query may write a character as three, and a stored value
  // is cut at the limit of the profile functions: a long query may come back cut.
  if (opened.m_DBQuery.size() > (PROFILE_BUFFER_SIZE - 2) / 3)
    opened.m_DBQuery = reopened.m_DBQuery;
  Check(reopened == opened);
  return 0;
}
