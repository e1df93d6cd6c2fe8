#pragma once

#include <string>

class CIdentificationSettings;

// What the new-project flow needs of the main window. The names and arguments are
// those the main window already uses for its own commands.
class INewProjectHost
{
public:
  virtual ~INewProjectHost() = default;

  // The File Save command on the untitled project: the Save As dialog and the save.
  // True when the project was saved under the name the user gave.
  virtual bool OnFileSave() = 0;
  // Opens a project into the document, as File Open does.
  virtual bool OpenDocumentFile(const std::string& path, bool addToRecent) = 0;
  // The identification settings dialog on settings: IDOK when the user saved it,
  // IDCANCEL when not (settings then stay as they were).
  virtual int ShowIdentificationDialog(CIdentificationSettings& settings) = 0;
  // The per-user program folder (without a trailing '/').
  virtual std::string GetProgramDir() = 0;
  // The wizard works on the emptied, unnamed project: the window shows it so.
  virtual void ShowEmptiedProject() = 0;
};
