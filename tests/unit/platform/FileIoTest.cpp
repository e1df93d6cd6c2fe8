/*
 * Exercises the file helpers in a throwaway home folder that the HomeTest fixture sets up. It
 * covers atomic replacement of a file, the mode a replacement keeps, and when an unchanged file or
 * a link is left alone or replaced. It also covers reading a file up to a size limit, with a
 * reason when it can't be read, and the folders derived from the XDG variables. Each test writes
 * through the helpers and then inspects the result with stat, lstat or a directory listing, so it
 * judges the state on disk and not only the return values.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileIo.h"
#include "platform/RegularFile.h"
#include "platform/XdgPaths.h"
#include "support/TestHome.h"

namespace {

// Adds nothing to HomeTest; m_Home, the folder each test works in, comes from it.
class FileIoTest : public HomeTest
{
};

TEST_F(FileIoTest, AtomicWriteReplacesTheFileAndKeepsItsMode)
{
  const std::string path = m_Home.Path("data.txt");
  // The file does not exist yet, so the requested mode 0600 is the one it gets.
  ASSERT_TRUE(WriteFileAtomically(path, "first", 0600));
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // Once the file exists its own mode wins: 0640 set by hand survives a rewrite that asks for
  // 0600.
  chmod(path.c_str(), 0640);
  ASSERT_TRUE(WriteFileAtomically(path, "second", 0600));
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(ReadTestFile(path), "second");

  // Nothing is left behind beside it.
  int entries = 0;
  // Counts every entry in the home folder; a temporary file left by the write would raise the
  // count above one.
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(m_Home.Root()))
    ++entries;
  EXPECT_EQ(entries, 1);
}

// A path keeps its old mode only when it names a regular file. A new path or a symlink gets the
// requested mode, and the symlink itself becomes a regular file.
TEST_F(FileIoTest, OnlyAnExistingRegularFilePassesItsModeOn)
{
  WriteTestFile(m_Home.Path("shared.txt"), "target");
  chmod(m_Home.Path("shared.txt").c_str(), 0644);
  const struct
  {
    const char* m_Name;
    const char* m_LinkTarget;  // null: a regular file of mode 0640, or none at all
    bool m_bExists;
    mode_t m_Mode;
  } cases[] = {
      {"new file", nullptr, false, 0600},
      {"existing regular file", nullptr, true, 0640},
      {"link to a device", "/dev/zero", true, 0600},
      {"link to a regular file", "shared.txt", true, 0600},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.m_Name);
    // Each case writes its own file, named after the case, so the runs don't see each other.
    const std::string path = m_Home.Path(std::string(c.m_Name) + ".prh");
    if (c.m_LinkTarget != nullptr) {
      ASSERT_EQ(symlink(c.m_LinkTarget, path.c_str()), 0);
    } else if (c.m_bExists) {
      WriteTestFile(path, "old");
      chmod(path.c_str(), 0640);
    }
    ASSERT_TRUE(WriteFileAtomically(path, "new", 0600));
    struct stat st {};
    // lstat and not stat, so a link left in place would show as a link and fail S_ISREG.
    ASSERT_EQ(lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    // The mask 07777 takes in the setuid, setgid and sticky bits too, so none of them may appear.
    EXPECT_EQ(st.st_mode & 07777, c.m_Mode);
    EXPECT_EQ(ReadTestFile(path), "new");
  }
  // The link was replaced, its target left alone.
  EXPECT_EQ(ReadTestFile(m_Home.Path("shared.txt")), "target");
}

TEST_F(FileIoTest, AFileThatHoldsTheDataAlreadyStaysButALinkToSuchAFileIsReplaced)
{
  // Gives 0 when lstat fails.
  const auto inodeOf = [](const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 ? st.st_ino : 0;
  };
  const std::string same = m_Home.Path("same.prh");
  WriteTestFile(same, "new");
  const ino_t sameInode = inodeOf(same);
  ASSERT_TRUE(WriteFileAtomically(same, "new", 0600));
  // An unchanged inode shows that a file already holding the data was not rewritten.
  EXPECT_EQ(inodeOf(same), sameInode);

  // The same size is not the same data.
  const std::string other = m_Home.Path("other.prh");
  WriteTestFile(other, "nex");
  ASSERT_TRUE(WriteFileAtomically(other, "new", 0600));
  EXPECT_EQ(ReadTestFile(other), "new");

  const std::string link = m_Home.Path("link.prh");
  ASSERT_EQ(symlink(same.c_str(), link.c_str()), 0);
  ASSERT_TRUE(WriteFileAtomically(link, "new", 0600));
  struct stat st {};
  ASSERT_EQ(lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  // A new inode means the link was swapped for a new file, and not that the data was written
  // through it into same.prh.
  EXPECT_NE(st.st_ino, sameInode);
}

TEST_F(FileIoTest, AWriteIntoAMissingFolderFails)
{
  EXPECT_FALSE(WriteFileAtomically(m_Home.Path("missing/data.txt"), "x"));
  // CanReplaceFile fails when the parent folder is missing, but succeeds for a file that does not
  // exist yet in a folder that does.
  EXPECT_FALSE(CanReplaceFile(m_Home.Path("missing/data.txt")));
  EXPECT_TRUE(CanReplaceFile(m_Home.Path("data.txt")));
}

TEST_F(FileIoTest, OnlyRegularFilesAreReadable)
{
  WriteTestFile(m_Home.Path("f"), "x");
  EXPECT_TRUE(IsReadableFile(m_Home.Path("f")));
  // A directory is refused, and so is a missing path.
  EXPECT_FALSE(IsReadableFile(m_Home.Root()));
  EXPECT_FALSE(IsReadableFile(m_Home.Path("none")));
}

TEST_F(FileIoTest, OnlyAPathWhereNothingIsReadsAsMissing)
{
  WriteTestFile(m_Home.Path("file"), "abc");
  WriteTestFile(m_Home.Path("large"), std::string(1025, 'x'));
  ASSERT_EQ(mkfifo(m_Home.Path("pipe").c_str(), 0600), 0);
  ASSERT_EQ(symlink(m_Home.Path("none").c_str(), m_Home.Path("dangling").c_str()), 0);
  // The limit is 1024 bytes, so the 1025-byte file is refused with a reason naming the limit. A
  // path below a regular file counts as Missing. A dangling link counts as Unreadable, because the
  // link itself exists. The empty name is the home folder itself.
  const struct
  {
    const char* m_Name;
    FilePresence m_Presence;
    std::string m_Bytes;
    std::string m_Reason;
  } cases[] = {
      {"file", FilePresence::Read, "abc", ""},
      {"none", FilePresence::Missing, "", ""},
      {"file/below", FilePresence::Missing, "", ""},
      {"large", FilePresence::Unreadable, "", "it is larger than 1024 bytes"},
      {"pipe", FilePresence::Unreadable, "", "Not a regular file"},
      {"dangling", FilePresence::Unreadable, "", "No such file or directory"},
      {"", FilePresence::Unreadable, "", "Is a directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.m_Name);
    std::string bytes;
    std::string reason;
    // The third argument is the size limit in bytes; bytes and reason stay empty unless the case
    // fills them.
    EXPECT_EQ(ReadFileIfPresent(m_Home.Path(c.m_Name), 1024, bytes, reason), c.m_Presence);
    EXPECT_EQ(bytes, c.m_Bytes);
    EXPECT_EQ(reason, c.m_Reason);
  }
  // 4 << 20 is 4194304 bytes, which the reason states in MiB.
  EXPECT_EQ(TooLargeReason(4 << 20), "it is larger than 4 MiB");
}

TEST_F(FileIoTest, PlacesFollowTheXdgVariables)
{
  // The expected paths show that the fixture puts the XDG config and data homes in the home
  // folder, as config and data.
  EXPECT_EQ(GetProfilePath(), m_Home.Path("config/Tallowbridge/Ravenquill.ini"));
  EXPECT_EQ(GetProgramDir(), m_Home.Path("data/Tallowbridge/Ravenquill"));
  ASSERT_TRUE(EnsureDirectory(GetProgramDir()));
  struct stat st {};
  ASSERT_EQ(stat(GetProgramDir().c_str(), &st), 0);
  // EnsureDirectory creates the folder for the user only, mode 0700.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // The older settings path is the given path with .ini appended.
  EXPECT_EQ(GetOlderSettingsPath("/opt/rq/ravenquill"), "/opt/rq/ravenquill.ini");

  // A relative value is not a valid XDG folder.
  const std::string oldHome = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
  setenv("XDG_DATA_HOME", "relative", 1);
  setenv("HOME", "/home/somebody", 1);
  // With the relative value ignored, the data home falls back to HOME followed by .local/share.
  EXPECT_EQ(GetDataHome(), "/home/somebody/.local/share");
  setenv("HOME", oldHome.c_str(), 1);
}

}  // namespace
