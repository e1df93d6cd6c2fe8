#include <QTest>

#include "helpers/UiTestMain.h"
#include "ui/FileFilter.h"

// File filters written the Windows way become Qt's.
class FileFilterTest : public QObject
{
  Q_OBJECT

private slots:
  void BecomesQtsForm_data();
  void BecomesQtsForm();
};

void FileFilterTest::BecomesQtsForm_data()
{
  QTest::addColumn<QString>("windows");
  QTest::addColumn<QString>("qt");
  QTest::newRow("project and all files") << "Project (*.prj)|*.prj|All Files (*.*)|*.*|"
                                         << "Project (*.prj);;All Files (*)";
  QTest::newRow("double bar at the end") << "Text Files (*.txt)|*.txt||" << "Text Files (*.txt)";
  QTest::newRow("description without patterns") << "Comma delimited|*.csv;*.txt|" << "Comma delimited (*.csv *.txt)";
  QTest::newRow("description showing other patterns") << "Lists (*.*)|*.csv|" << "Lists (*.csv)";
  QTest::newRow("no pattern") << "Anything||" << "Anything (*)";
  QTest::newRow("empty") << "" << "";
}

void FileFilterTest::BecomesQtsForm()
{
  QFETCH(QString, windows);
  QFETCH(QString, qt);
  QCOMPARE(ToQtFileFilter(windows.toStdString()), qt);
}

RQ_UI_TEST(FileFilterTest);
#include "FileFilterTest.moc"
