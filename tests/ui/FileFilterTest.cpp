/*
 * Table-driven checks of the two filter conversions. The first table maps bar-separated Windows
 * filters to Qt's form, which puts the patterns in parentheses after each description and joins
 * the entries with ";;". The second table converts Qt filters to the Windows form and back,
 * expecting the same text.
 */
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
  // The pages speak Qt's form; the window's dialogs take the Windows one.
  void QtsFormComesBackUnchanged_data();
  void QtsFormComesBackUnchanged();
};

void FileFilterTest::BecomesQtsForm_data()
{
  QTest::addColumn<QString>("windows");
  QTest::addColumn<QString>("qt");
  // Each description and pattern pair becomes one entry, and *.* becomes *.
  QTest::newRow("project and all files") << "Project (*.prj)|*.prj|All Files (*.*)|*.*|"
                                         << "Project (*.prj);;All Files (*)";
  // The empty pair after the double bar yields no entry.
  QTest::newRow("double bar at the end") << "Text Files (*.txt)|*.txt||" << "Text Files (*.txt)";
  // A description without patterns gets the patterns appended, with ";" turned into a space.
  QTest::newRow("description without patterns") << "Comma delimited|*.csv;*.txt|" << "Comma delimited (*.csv *.txt)";
  // Patterns written in the description are replaced by the real ones.
  QTest::newRow("description showing other patterns") << "Lists (*.*)|*.csv|" << "Lists (*.csv)";
  // An empty pattern stands for all files.
  QTest::newRow("no pattern") << "Anything||" << "Anything (*)";
  QTest::newRow("empty") << "" << "";
}

void FileFilterTest::BecomesQtsForm()
{
  QFETCH(QString, windows);
  QFETCH(QString, qt);
  QCOMPARE(ToQtFileFilter(windows.toStdString()), qt);
}

void FileFilterTest::QtsFormComesBackUnchanged_data()
{
  QTest::addColumn<QString>("qt");
  QTest::newRow("one pattern") << "All Files (*)";
  QTest::newRow("two entries") << "Text files (*.txt);;All Files (*)";
  QTest::newRow("several patterns") << "Lists (*.csv *.txt)";
}

void FileFilterTest::QtsFormComesBackUnchanged()
{
  QFETCH(QString, qt);
  QCOMPARE(ToQtFileFilter(ToWindowsFileFilter(qt)), qt);
}

RQ_UI_TEST(FileFilterTest);
#include "FileFilterTest.moc"
