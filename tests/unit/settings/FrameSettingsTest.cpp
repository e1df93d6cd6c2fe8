/*
 * Checks that path fields of CFrameSettings containing braces load and save unchanged, both when
 * stored raw by an older version and when saved now. It also checks that the current project file
 * can be read alone through LoadSettingsField.
 */
#include <gtest/gtest.h>

#include <string>

#include "settings/CFrameSettings.h"
#include "settings/ProfileStore.h"
#include "settings/SettingsFieldIo.h"
#include "support/TestHome.h"

namespace {

class FrameSettingsTest : public HomeTest
{
};

// The paths hold braces alone, reversed and doubled, because elsewhere in the profile a brace pair
// stands for an escaped line break.
const char* const BRACED_PATHS[] = {"/home/ann/{br}/Spring.prj", "/srv/}mail{/", "/x/{{}}/"};

TEST_F(FrameSettingsTest, PathsWithBracesComeBackAsTheyWere)
{
  for (const char* path : BRACED_PATHS) {
    SCOPED_TRACE(path);
    // As an older version stored them: a brace was written as it stands.
    for (const char* key : {"CurrentProjectFile", "LastDBDir", "LastMsgDir", "LastProjectDir"})
      ASSERT_TRUE(PutRegistryString(CFrameSettings::SECTION, key, path));
    CFrameSettings loaded;
    loaded.LoadSettings();
    EXPECT_EQ(loaded.m_CurrentProjectFile, path);
    EXPECT_EQ(loaded.m_LastDBDir, path);
    EXPECT_EQ(loaded.m_LastMsgDir, path);
    EXPECT_EQ(loaded.m_LastProjectDir, path);
    // The project a start opens is read on its own.
    EXPECT_EQ(LoadSettingsField(&CFrameSettings::m_CurrentProjectFile), path);

    CFrameSettings saved;
    saved.m_CurrentProjectFile = std::string(path) + "Autumn.prj";
    saved.m_LastProjectDir = path;
    // After the save, the raw stored text must equal the path, so these fields are never escaped.
    ASSERT_TRUE(saved.SaveSettings());
    EXPECT_EQ(GetRegistryText(CFrameSettings::SECTION, "CurrentProjectFile", ""), saved.m_CurrentProjectFile);
    // Reusing the same object shows that a load overwrites what an earlier load put in these
    // fields.
    loaded.LoadSettings();
    EXPECT_EQ(loaded.m_CurrentProjectFile, saved.m_CurrentProjectFile);
    EXPECT_EQ(loaded.m_LastProjectDir, path);
  }
}

}  // namespace
