#pragma once

class CRavenqulDoc;
class IMailingListHost;
class QWidget;

// The Filter command: asks for the conditions in the filter dialog and, on OK,
// selects the matching recipients through the document's filter. True when the
// filter was applied.
bool OnFilter(CRavenqulDoc& doc, IMailingListHost& host, QWidget* pParent);
