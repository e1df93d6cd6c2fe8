#pragma once

#include <iosfwd>

#include "platform/IMessageBox.h"

// Message boxes for a run without a display: the text goes to a stream (the
// terminal) and, since nobody can answer, a question gets its cautious answer:
// No to Yes/No and Cancel to OK/Cancel.
class CHeadlessMessageBox : public IMessageBox
{
public:
  explicit CHeadlessMessageBox(std::ostream& out);
  int Show(const std::string& text, unsigned type) override;

private:
  std::ostream& m_Out;
};
