#include <gtest/gtest.h>

#include <string>

#include "settings/CProfileWriteBatch.h"
#include "settings/PrivateProfile.h"
#include "settings/ProfileStore.h"
#include "support/TestHome.h"
#include "support/UnreadableFile.h"

namespace {

const std::string SETTINGS = "[IdentificationSettings]\r\nName=Ann Lee\r\nEmailAddress=ann@example.com\r\n";

class UnreadableProfileTest : public ::testing::TestWithParam<UnreadableCase>
{
protected:
  CTestHome m_Home;
};

TEST_P(UnreadableProfileTest, ReadsTheDefaultsAndIsNeverWrittenOver)
{
  const std::string profile = GetRegistryProfilePath();
  if (!MakeUnreadable(profile, GetParam().m_Kind, SETTINGS, MAX_PRIVATE_PROFILE_BYTES))
    GTEST_SKIP() << "a file without read permission is readable to root";
  const std::string before = DescribeFile(profile);

  EXPECT_FALSE(GetPrivateProfileProblem(profile).empty());
  EXPECT_EQ(GetRegistryString("IdentificationSettings", "Name", "default"), "default");
  EXPECT_FALSE(PutRegistryInt("Settings", "UseRegistry", 1));
  CProfileWriteBatch batch;
  batch.PutString("IdentificationSettings", "Name", "Someone Else");
  EXPECT_FALSE(batch.Commit());
  EXPECT_EQ(DescribeFile(profile), before);
}

TEST_P(UnreadableProfileTest, AProjectFileIsNeverWrittenOverEither)
{
  const std::string project = m_Home.Path("Spring.prj");
  if (!MakeUnreadable(project, GetParam().m_Kind, "[Settings]\r\nMessageFile=Spring.msg\r\n",
                      MAX_PRIVATE_PROFILE_BYTES))
    GTEST_SKIP() << "a file without read permission is readable to root";
  const std::string before = DescribeFile(project);
  EXPECT_FALSE(PutIniInt("Settings", "LastIndexSent", 7, project));
  EXPECT_EQ(GetIniInt("Settings", "LastIndexSent", -1, project), -1);
  EXPECT_EQ(DescribeFile(project), before);
}

INSTANTIATE_TEST_SUITE_P(Kinds, UnreadableProfileTest, ::testing::ValuesIn(ALL_UNREADABLE), UnreadableCaseName);

TEST(ProfileProblemTest, SaysWhyAndClearsOnceTheFileCanBeRead)
{
  CTestHome home;
  const std::string profile = GetRegistryProfilePath();
  // Nothing there is the one case that reads as empty and may be written.
  EXPECT_EQ(GetPrivateProfileProblem(profile), "");
  ASSERT_TRUE(MakeUnreadable(profile, UnreadableKind::TooLarge, SETTINGS, MAX_PRIVATE_PROFILE_BYTES));
  EXPECT_EQ(GetPrivateProfileProblem(profile), "it is larger than 4 MiB");
  ASSERT_TRUE(MakeUnreadable(profile, UnreadableKind::Folder, ""));
  EXPECT_EQ(GetPrivateProfileProblem(profile), "Is a directory");

  std::filesystem::remove_all(profile);
  WriteTestFile(profile, SETTINGS);
  EXPECT_EQ(GetPrivateProfileProblem(profile), "");
  EXPECT_EQ(GetRegistryString("IdentificationSettings", "Name", ""), "Ann Lee");
  EXPECT_TRUE(PutRegistryInt("Settings", "UseRegistry", 1));
  EXPECT_EQ(GetRegistryString("IdentificationSettings", "Name", ""), "Ann Lee");
}

}  // namespace
