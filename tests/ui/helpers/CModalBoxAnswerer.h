#pragma once

#include <QMessageBox>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <vector>

// Answers the real message boxes as a person would: it looks for the modal box on
// top every few milliseconds and clicks the button its script gives for the box's
// text. A box the script does not know is noted and closed with its default button.
class CModalBoxAnswerer : public QObject
{
public:
  struct CAnswer
  {
    QString m_TextStart;
    QMessageBox::StandardButton m_Button;
  };

  explicit CModalBoxAnswerer(std::vector<CAnswer> script);

  QStringList m_Seen;
  QStringList m_Unexpected;

private:
  void Check();

  std::vector<CAnswer> m_Script;
  QTimer m_Timer;
};
