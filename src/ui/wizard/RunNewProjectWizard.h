#pragma once

#include "ui/wizard/FileOpenChooser.h"

class CRavenqulDoc;
class IDocumentFrame;
class INewProjectHost;
class QWidget;

// File New after the main window has asked to save a modified project: the wizard's
// pages over parent, the list set-up, the first message and the first save (see
// CNewProjectFlow). Message boxes go through the document's message box; the
// Browse button of the list source page through chooseFile. True when the new
// project was created and saved.
bool RunNewProjectWizard(CRavenqulDoc& document, INewProjectHost& host, IDocumentFrame* pFrame,
                         const CFileOpenChooser& chooseFile, QWidget* parent);
