#pragma once

#include <gtest/gtest.h>

#include <string>

#include "project/CRavenqulDoc.h"
#include "settings/CMessageSettings.h"
#include "support/CRecordingMessageBox.h"
#include "support/TestHome.h"

// A project document whose mailing list is a small comma list written by the test.
class DocumentTest : public HomeTest
{
protected:
  void LoadList(const std::string& csv)
  {
    WriteTestFile(m_Home.Path("list.csv"), csv);
    m_Doc.SetListSource(LSK_COMMA_TEXT, m_Home.Path("list.csv"), "");
    ASSERT_TRUE(ShowOutcome(m_Doc.LoadMailingList(), m_Doc.GetMessageBox()));
  }

  // The message settings in the user's profile, read by every merge and composition.
  static void SaveMessageSettings(int wrapText, const std::string& wrapColumn,
                                  const std::string& charset = "ISO-8859-1", int textEncode = ENC_NONE,
                                  int htmlEncode = ENC_NONE)
  {
    CMessageSettings settings;
    settings.m_bWrapText = wrapText;
    settings.m_WrapColumn = wrapColumn;
    settings.m_DefaultEncoding = charset;
    settings.m_TextEncode = textEncode;
    settings.m_HtmlEncode = htmlEncode;
    settings.SaveSettings();
  }

  CRecordingMessageBox m_Box;
  CRavenqulDoc m_Doc{m_Box};
};
