/*
 * Tests an INI parser and writer that reads private-profile text as Windows does. Section and key
 * names match without regard to case, values are trimmed and lose one pair of matching quotes, and
 * the first of a duplicate key or section wins. Comment lines and lines without an equals sign
 * give no key. Set edits a line in place, and Serialize gives back every other line unchanged with
 * CR LF endings. Later tests cover round-tripping awkward values, NUL bytes, stray CRs and damaged
 * input.
 */
#include <gtest/gtest.h>

#include "settings/CIniFile.h"

namespace {

// Written the way Windows writes private-profile files, edited by hand afterwards:
// CR LF, mixed-case names, blank and comment lines, a duplicate key and section.
const char* const WINDOWS_FILE =
    "[Settings]\r\n"
    "Version=4.5.0.6, April 28, 2011\r\n"
    "MessageFile=C:\\Mail\\Spring.msg\r\n"
    "\r\n"
    "; a comment = not a key\r\n"
    "  DBFile  =  C:\\Mail\\list.csv  \r\n"
    "DBFileType=1\r\n"
    "dbfiletype=7\r\n"
    "Quoted=\"  padded  \"\r\n"
    "Single='x'\r\n"
    "HalfQuoted=\"open\r\n"
    "NoEquals\r\n"
    "Empty=\r\n"
    "[Other]\r\n"
    "DBFile=other\r\n"
    "[SETTINGS]\r\n"
    "Late=ignored\r\n";

// One lookup against WINDOWS_FILE and the value it must give.
struct GetCase
{
  const char* m_Section;
  const char* m_Key;
  const char* m_Expected;  // nullptr: the key is missing
};

// Names each case as section/key in test output.
void PrintTo(const GetCase& c, std::ostream* os) { *os << c.m_Section << "/" << c.m_Key; }

class IniGetTest : public ::testing::TestWithParam<GetCase>
{
};

TEST_P(IniGetTest, ReadsAsWindowsDoes)
{
  CIniFile ini;
  ini.Parse(WINDOWS_FILE);
  const GetCase& c = GetParam();
  // The result is an optional; it is empty when the key is absent.
  const auto value = ini.Get(c.m_Section, c.m_Key);
  if (c.m_Expected == nullptr) {
    // The streamed *value is evaluated only when the expectation fails, which is exactly when a
    // value exists to print.
    EXPECT_FALSE(value.has_value()) << *value;
  } else {
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(*value, c.m_Expected);
  }
}

// Every row reads the same parsed text; a row with nullptr passes only when Get reports no value.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniGetTest,
    ::testing::Values(GetCase{"Settings", "Version", "4.5.0.6, April 28, 2011"},
                      GetCase{"settings", "MESSAGEFILE", "C:\\Mail\\Spring.msg"},  // names without case
                      GetCase{"Settings", "DBFile", "C:\\Mail\\list.csv"},        // trimmed
                      GetCase{"Settings", "DBFileType", "1"},                     // first duplicate wins
                      GetCase{"Settings", "Quoted", "  padded  "},                // one pair of quotes removed
                      GetCase{"Settings", "Single", "x"},
                      GetCase{"Settings", "HalfQuoted", "\"open"},                // unmatched quote stays
                      GetCase{"Settings", "Empty", ""},                           // present but empty
                      GetCase{"Settings", "NoEquals", nullptr},
                      GetCase{"Settings", "; a comment", nullptr},
                      GetCase{"Settings", "Late", nullptr},  // only the first of duplicate sections counts
                      GetCase{"Other", "DBFile", "other"},
                      GetCase{"Missing", "DBFile", nullptr}));

TEST(IniFile, SetReplacesInPlaceAndKeepsEveryOtherLine)
{
  CIniFile ini;
  ini.Parse(WINDOWS_FILE);
  // Names given in other cases still find the padded line, which is rewritten as a bare key=value.
  ini.Set("SETTINGS", "dbfile", "D:\\new.csv");
  const std::string oldLine = "  DBFile  =  C:\\Mail\\list.csv  ";
  std::string expected = WINDOWS_FILE;
  // Only that one line changes; every other line and each CR LF ending stays byte for byte.
  expected.replace(expected.find(oldLine), oldLine.size(), "DBFile=D:\\new.csv");
  EXPECT_EQ(ini.Serialize(), expected);
}

TEST(IniFile, SetAddsKeysAfterTheLastKeyOfTheSectionAndNewSectionsAtTheEnd)
{
  CIniFile ini;
  ini.Parse("[A]\nx=1\n\n[B]\ny=2\n");
  // "a" finds section [A], and the new key goes right after x=1, ahead of the blank line that
  // closes the section.
  ini.Set("a", "New", "v");
  ini.Set("C", "z", "3");
  // LF input is written back with CR LF, and an unknown section is appended at the end together
  // with its key.
  EXPECT_EQ(ini.Serialize(), "[A]\r\nx=1\r\nNew=v\r\n\r\n[B]\r\ny=2\r\n[C]\r\nz=3\r\n");
}

TEST(IniFile, ValuesThatWouldLoseBlanksOrQuotesOrBreakTheLineRoundTrip)
{
  // Written bare, each of these would be damaged: blanks trimmed, quotes stripped, or an empty
  // value. Serialize must write them so that Parse returns each one exactly.
  for (const std::string value : {" lead", "trail ", "\"quoted\"", "'single'", "in\"side", "", "a b"}) {
    CIniFile ini;
    ini.Set("S", "k", value);
    CIniFile reread;
    reread.Parse(ini.Serialize());
    EXPECT_EQ(reread.Get("S", "k").value_or("<missing>"), value);
  }
  CIniFile ini;
  // A value containing a line break cannot stay on one line, and the key after it must survive.
  ini.Set("S", "k", "two\r\nlines");
  ini.Set("S", "after", "1");
  CIniFile reread;
  reread.Parse(ini.Serialize());
  // The CR LF inside the value reads back as two blanks, and the following key is still found.
  EXPECT_EQ(reread.Get("S", "k").value_or(""), "two  lines");
  EXPECT_EQ(reread.Get("S", "after").value_or(""), "1");
}

TEST(IniFile, ANulByteEndsTheValue)
{
  using namespace std::string_literals;
  const struct
  {
    std::string m_Line;
    const char* m_Value;
  } cases[] = {
      {"MessageFile=Spr\0ing.msg"s, "Spr"},
      {"MessageFile= Spring.msg \0 junk"s, "Spring.msg"},
      {"MessageFile=\0Spring.msg"s, ""},
      {"MessageFile=\"Spr\0ing.msg\""s, "\"Spr"},
  };
  for (const auto& c : cases) {
    CIniFile ini;
    // The s-suffixed literals keep their embedded NUL through concatenation, so Parse sees the
    // bytes past it. The quoted case keeps its opening quote because its partner lies beyond the
    // NUL.
    ini.Parse("[Settings]\r\n" + c.m_Line + "\r\n");
    EXPECT_EQ(ini.Get("Settings", "MessageFile").value_or("<missing>"), c.m_Value);
  }
}

TEST(IniFile, ACarriageReturnInsideALineReadsAsTheBlankItIsSavedAs)
{
  // Lines end at LF: a CR that is not part of the line end stays inside the line.
  CIniFile ini;
  // LF alone ends a line here. "x\r\r\n" ends with one CR of the line break and one stray CR.
  ini.Parse("[Settings]\nDBTable=Sheet1$\rNames\nDBQuery=\"a\r\"\r\nDBFile=x\r\r\n");
  // The CR in mid-line reads as a blank.
  EXPECT_EQ(ini.Get("Settings", "DBTable").value_or("<missing>"), "Sheet1$ Names");
  // Inside quotes, the blank that a CR turns into survives trimming.
  EXPECT_EQ(ini.Get("Settings", "DBQuery").value_or("<missing>"), "a ");
  EXPECT_EQ(ini.Get("Settings", "DBFile").value_or("<missing>"), "x");
  // Saving what was read keeps every value as it read.
  for (const char* key : {"DBTable", "DBQuery", "DBFile"}) {
    // Each key is tested on its own copy, so one Set cannot affect another key's check.
    CIniFile saved = ini;
    // However Serialize writes a value with a trailing or inner blank, parsing the result again
    // must give the same value.
    saved.Set("Settings", key, *ini.Get("Settings", key));
    CIniFile reread;
    reread.Parse(saved.Serialize());
    EXPECT_EQ(reread.Get("Settings", key), ini.Get("Settings", key)) << key;
  }
}

TEST(IniFile, GarbageIsReadAsFarAsItGoes)
{
  CIniFile ini;
  // No section, NUL bytes, an unterminated header, no final line end.
  using namespace std::string_literals;
  // The input has a key before any header, a line starting with NUL bytes, a header without its
  // closing bracket, a NUL inside a value, and a final line with no line end.
  ini.Parse("key=before\n\0\0garbage\n[Sec\nk=v\0w\n[S2]\nlast=1"s);
  // A key before every header belongs to no section Get can name, not even the empty one.
  EXPECT_FALSE(ini.Get("", "key").has_value());
  // The unclosed "[Sec" still starts a section named Sec, and its value stops at the NUL.
  EXPECT_EQ(ini.Get("Sec", "k").value_or(""), "v");
  EXPECT_EQ(ini.Get("S2", "last").value_or(""), "1");
}

}  // namespace
