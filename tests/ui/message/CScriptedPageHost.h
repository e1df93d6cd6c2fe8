#pragma once

#include <QPoint>

#include <string>
#include <vector>

#include "ui/message/IMessagePageHost.h"

// Answers the message page's questions with set texts and keeps what it was asked.
class CScriptedPageHost : public IMessagePageHost
{
public:
  std::string ChooseMergeField(int x, int y) override
  {
    m_ChooserPoints.emplace_back(x, y);
    return m_MergeField;
  }
  std::string ChooseAttachmentFile(const std::string& title, const std::string& filter) override
  {
    m_FileDialogs.push_back(title + " | " + filter);
    return m_File;
  }
  // No run goes on beside the page alone.
  bool MayRunCommand() override { return true; }

  std::string m_MergeField;
  std::string m_File;
  std::vector<QPoint> m_ChooserPoints;
  std::vector<std::string> m_FileDialogs;
};
