/*
 * Turns a message-box type word (a button set plus icon bits) into a set-up QMessageBox, and turns
 * the button pressed back into an ID code. Show builds the box on the dialog parent and lets
 * Configure set its title, plain text, icon and buttons. It then runs the box modally and passes
 * the result through Answer.
 */
#include "ui/bridges/CQtMessageBox.h"

#include <QMessageBox>

#include "ui/DialogParent.h"

namespace {

QMessageBox::Icon IconOf(unsigned type)
{
  // The icon bits decide first. A value that matches none of the listed icons falls through to the
  // button set, so Yes/No and Yes/No/Cancel get a question and everything else gets a warning.
  switch (type & MB_ICON_MASK) {
  case MB_ICONSTOP:
    return QMessageBox::Critical;
  case MB_ICONQUESTION:
    return QMessageBox::Question;
  case MB_ICONEXCLAMATION:
    return QMessageBox::Warning;
  case MB_ICONINFORMATION:
    return QMessageBox::Information;
  case MB_NOICON:
    return QMessageBox::NoIcon;
  default:
    break;
  }
  const unsigned buttons = type & MB_BUTTON_MASK;
  return buttons == MB_YESNO || buttons == MB_YESNOCANCEL ? QMessageBox::Question : QMessageBox::Warning;
}

}  // namespace

void CQtMessageBox::Configure(QMessageBox& box, const std::string& text, unsigned type)
{
  box.setWindowTitle(QStringLiteral("Ravenquill"));
  // The texts hold addresses such as "<ann@example.com>": never read them as markup.
  box.setTextFormat(Qt::PlainText);
  box.setText(QString::fromStdString(text));
  box.setIcon(IconOf(type));
  // Escape gives the most cautious choice: Cancel where the box has it, No for Yes/No, and OK for
  // a box with nothing else. Any button set not listed here gets a single OK.
  switch (type & MB_BUTTON_MASK) {
  case MB_OKCANCEL:
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Cancel);
    break;
  case MB_YESNOCANCEL:
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);
    break;
  case MB_YESNO:
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    break;
  default:
    box.setStandardButtons(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    break;
  }
}

int CQtMessageBox::Answer(int standardButton)
{
  // Cancel, and any value without a code of its own, becomes IDCANCEL.
  switch (standardButton) {
  case QMessageBox::Yes:
    return IDYES;
  case QMessageBox::No:
    return IDNO;
  case QMessageBox::Ok:
    return IDOK;
  default:
    return IDCANCEL;
  }
}

int CQtMessageBox::Show(const std::string& text, unsigned type)
{
  QMessageBox box(DialogParent());
  Configure(box, text, type);
  return Answer(box.exec());
}
