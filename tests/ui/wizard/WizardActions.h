/*
 * Builds the queued robot actions that tests combine into a wizard run. Each helper adds one
 * action that sets a page's controls and then presses a button, so callers add them in the order
 * the pages appear.
 */
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "WizardTestSupport.h"

// What the user does on each page and dialog.
inline void ChooseFormat(CDialogRobot& robot, bool bHtml)
{
  robot.Add([bHtml](QDialog& page) {
    // A true bHtml picks the HTML button; otherwise plain text is picked.
    Control<QRadioButton>(page, bHtml ? "Html" : "PlainText")->click();
    static_cast<CWizardPage&>(page).NextButton()->click();
  });
}

inline void ChooseSource(CDialogRobot& robot, int kind, const QString& file)
{
  robot.Add([kind, file](QDialog& page) {
    // kind is the Type combo index.
    Control<QComboBox>(page, "Type")->setCurrentIndex(kind);
    Control<QLineEdit>(page, "File")->setText(file);
    static_cast<CWizardPage&>(page).NextButton()->click();
  });
}

// Picks an entry of a list dialog by its text, then presses Enter there.
inline void ChooseInList(CDialogRobot& robot, const char* listName, const QString& entry)
{
  robot.Add([listName, entry](QDialog& dialog) {
    auto* pList = Control<QListWidget>(dialog, listName);
    const QList<QListWidgetItem*> found = pList->findItems(entry, Qt::MatchExactly);
    // The entry text must match exactly one row.
    QCOMPARE(found.size(), 1);
    pList->setCurrentItem(found.front());
    QTest::keyClick(pList, Qt::Key_Return);
  });
}

inline void ChooseField(CDialogRobot& robot, const QString& field) { ChooseInList(robot, "Fields", field); }

inline void Press(CDialogRobot& robot, const char* button)
{
  // button is a control name such as Next, Back or Cancel.
  robot.Add([button](QDialog& page) { Control<QPushButton>(page, button)->click(); });
}
