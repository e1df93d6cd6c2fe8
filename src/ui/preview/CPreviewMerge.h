#pragma once

#include <string>

#include "delivery/CMailMerge.h"

class CRavenqulDoc;

// The message's texts merged for one record, as the recipient would get them.
struct CMergedMessage
{
  std::string m_To;
  std::string m_From;
  std::string m_Subject;
  std::string m_Body;
};

// The preview's only use of the merge, kept in one place so that a change in the
// merge's interface is met here.
class CPreviewMerge
{
public:
  explicit CPreviewMerge(CRavenqulDoc& document);

  // The body (wrapped as the message settings say), then the Subject, From and To
  // lines. The merge first takes the message page's texts into the document, so
  // the preview shows what is on the page, saved or not.
  CMergedMessage Merge(int record);

private:
  CRavenqulDoc& m_Document;
  CMailMerge m_Merge;
};
