#include "ui/preview/CPreviewMerge.h"

#include "project/CRavenqulDoc.h"
#include "settings/CMessageSettings.h"

CPreviewMerge::CPreviewMerge(CRavenqulDoc& document) : m_Document(document), m_Merge(document) {}

CMergedMessage CPreviewMerge::Merge(int record)
{
  // What is on the message page, saved or not, and the wrapping the settings give
  // now; a record that cannot be read merges its fields as empty texts.
  m_Document.SavePagesInViews(false);
  m_Merge.SetWrapping(CMessageSettings());
  m_Merge.ReadRecord(record);
  CMergedMessage merged;
  m_Merge.MergeBody(m_Document.GetBody(), merged.m_Body);
  m_Merge.MergeText(m_Document.GetMessageTexts().GetSubject(), merged.m_Subject);
  m_Merge.MergeText(m_Document.GetMessageTexts().GetFrom(), merged.m_From);
  m_Merge.MergeText(m_Document.GetMessageTexts().GetTo(), merged.m_To);
  return merged;
}
