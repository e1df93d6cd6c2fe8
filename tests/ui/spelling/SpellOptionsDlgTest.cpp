/*
 * Tests the spell-check options: the defaults CSpellCheckSettings derives when the profile is
 * empty, what CSpellOptionsDlg lists and saves, and that leaving, a failed write or an empty word
 * list changes neither the profile nor the record. ProfileValues reads all eight SpellCheck keys
 * into one text, so a test can compare the whole profile at once. PressWhenShown answers a modal
 * dialog that a command opens and waits on. init writes an en_GB dictionary and a .dic file
 * without a matching .aff into a new CSpellTestHome.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <memory>

#include "SpellTestSupport.h"
#include "project/CRavenqulDoc.h"
#include "settings/DialogTestSupport.h"
#include "project/spelling/CSpellChecker.h"
#include "settings/CSpellCheckSettings.h"
#include "ui/spelling/CSpellOptionsDlg.h"
#include "ui/spelling/SpellCheckCommands.h"

namespace {

// The eight values as the profile holds them, in one text.
QString ProfileValues()
{
  // Four strings come first, then four flags, joined by '|'. A missing string reads "(none)" and a
  // missing flag -1, so an absent key never looks like a written one.
  QStringList values;
  for (const char* key : {"DictionaryDir", "CustomDicFileName", "CurDicFileName", "URL"})
    values << QString::fromStdString(GetRegistryString("SpellCheck", key, "(none)"));
  for (const char* key : {"bInternetSupport", "bAlwaysSuggest", "bIgnoreWordsWithNumbers", "bIgnoreWordsInUppercase"})
    values << QString::number(GetRegistryInt("SpellCheck", key, -1));
  return values.join('|');
}

// Presses the button of that name in the modal dialog as soon as it shows.
void PressWhenShown(const char* button)
{
  // The timer has no parent; it polls every 10 ms until a visible modal widget appears, clicks the
  // named button, then schedules its own deletion.
  auto* timer = new QTimer;
  // Using the timer as the context object ends the connection once the timer is deleted. The
  // button name must outlive the timer; callers pass string literals.
  QObject::connect(timer, &QTimer::timeout, timer, [timer, button] {
    if (QWidget* dialog = QApplication::activeModalWidget(); dialog != nullptr && dialog->isVisible()) {
      Control<QPushButton>(*dialog, button)->click();
      timer->deleteLater();
    }
  });
  timer->start(10);
}

}  // namespace

class SpellOptionsDlgTest : public QObject
{
  Q_OBJECT

private:
  std::unique_ptr<CSpellTestHome> m_pHome;

private slots:
  void init()
  {
    m_pHome = std::make_unique<CSpellTestHome>();
    WriteDictionary(m_pHome->m_Dictionaries, "en_GB", "colour\n");
    // A word list of hyphenation patterns or a half-installed dictionary: no ".aff".
    WriteTestFile(m_pHome->m_Dictionaries + "/hyph_en.dic", "1\nx\n");
  }
  void cleanup() { m_pHome.reset(); }

  void AnEmptyProfileGivesTheDefaultsAndTheFirstUseWritesAllEightKeys()
  {
    const std::string own = m_pHome->m_ProgramDir + "/Dictionaries";
    // The expected defaults: the system hunspell folder, custom.dic under the program's
    // Dictionaries folder, the system en_US.dic, Dictionaries.ins there too, and all four flags
    // set to 1.
    const QString defaults = QString::fromStdString("/usr/share/hunspell|" + own + "/custom.dic|" +
                                                    "/usr/share/hunspell/en_US.dic|" + own +
                                                    "/Dictionaries.ins|1|1|1|1");
    CRecordingMessageBox box;
    // Queued before the call, because the options dialog is modal and OnSpellCheckOptions does not
    // return until it closes.
    PressWhenShown("cancel");
    OnSpellCheckOptions(m_pHome->m_ProgramDir, box, nullptr);
    // Even though the dialog was cancelled, all eight keys now hold their defaults.
    QCOMPARE(ProfileValues(), defaults);
    QVERIFY(box.m_Shown.empty());

    // A folder changed in the profile does not move the files' defaults.
    m_pHome.reset();
    m_pHome = std::make_unique<CSpellTestHome>();
    PutRegistryString("SpellCheck", "DictionaryDir", m_pHome->m_Dictionaries);
    CSpellCheckSettings settings(m_pHome->m_ProgramDir);
    QCOMPARE(settings.m_DictionaryDir, m_pHome->m_Dictionaries);
    // Only DictionaryDir was set, and the current dictionary and the word list keep their defaults
    // rather than following the folder.
    QCOMPARE(settings.m_CurDicFileName, std::string("/usr/share/hunspell/en_US.dic"));
    QCOMPARE(settings.m_CustomDicFileName, m_pHome->m_ProgramDir + "/Dictionaries/custom.dic");
  }

  void TheDialogListsTheInstalledDictionariesAndOkSavesTheChoices()
  {
    UseDictionary(m_pHome->m_Dictionaries, "tiny");
    CSpellCheckSettings record(m_pHome->m_ProgramDir);
    CRecordingMessageBox box;
    CSpellOptionsDlg dialog(record, box, nullptr);
    QVERIFY(ShowDialog(dialog));
    auto* dictionary = Control<QComboBox>(dialog, "dictionary");
    // Two items: en_GB and tiny. hyph_en.dic, which has no .aff, is not offered.
    QCOMPARE(dictionary->count(), 2);
    // A dictionary named by a language code shows the language name and its code; "tiny" shows its
    // file name.
    QCOMPARE(dictionary->itemText(0), QStringLiteral("English (United Kingdom) [en_GB]"));
    QCOMPARE(dictionary->itemText(1), QStringLiteral("tiny"));
    // The dictionary in use, tiny, is the one selected.
    QCOMPARE(dictionary->currentIndex(), 1);
    QCOMPARE(QApplication::focusWidget(), dictionary);

    dictionary->setCurrentIndex(0);
    // A word list path with a blank in it, saved as written.
    Control<QLineEdit>(dialog, "wordList")->setText(QString::fromStdString(m_pHome->Path("my words.txt")));
    Control<QCheckBox>(dialog, "alwaysSuggest")->setChecked(false);
    Control<QCheckBox>(dialog, "ignoreWordsInUppercase")->setChecked(false);
    ClickOk(dialog);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // The saved flags read 1|0|1|0: internet support and ignoring numbers stay on, always-suggest
    // and ignoring uppercase are off.
    QCOMPARE(ProfileValues(), QString::fromStdString(m_pHome->m_Dictionaries + "|" + m_pHome->Path("my words.txt") + "|" +
                                                     m_pHome->m_Dictionaries + "/en_GB.dic|" + m_pHome->m_ProgramDir +
                                                     "/Dictionaries/Dictionaries.ins|1|0|1|0"));

    // The next command works with the changed values.
    CSpellChecker later{CSpellCheckSettings(m_pHome->m_ProgramDir)};
    QVERIFY(!later.Options().m_bAlwaysSuggest);
    QVERIFY(later.Options().m_bIgnoreWordsWithNumbers);
    std::string errorText;
    QVERIFY(later.OpenDictionaries(errorText));
    QVERIFY(later.IsCorrect("colour"));
  }

  void LeavingWithoutOkChangesNothing_data() { AddLeaveByRows(); }
  void LeavingWithoutOkChangesNothing()
  {
    QFETCH(LeaveBy, way);
    UseDictionary(m_pHome->m_Dictionaries, "tiny");
    // The numbers flag is set to 0 and every key is saved first, so "before" holds a full profile
    // and any write on leaving would show.
    PutRegistryInt("SpellCheck", "bIgnoreWordsWithNumbers", 0);
    {
      CSpellCheckSettings first(m_pHome->m_ProgramDir);
      QVERIFY(first.SaveSettings());
    }
    const QString before = ProfileValues();
    CSpellCheckSettings record(m_pHome->m_ProgramDir);
    CRecordingMessageBox box;
    CSpellOptionsDlg dialog(record, box, nullptr);
    QVERIFY(ShowDialog(dialog));
    Control<QComboBox>(dialog, "dictionary")->setCurrentIndex(0);
    Control<QCheckBox>(dialog, "ignoreWordsWithNumbers")->setChecked(true);
    Leave(dialog, way);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // The checked box never reached the record.
    QCOMPARE(record.m_bIgnoreWordsWithNumbers, 0);
    QCOMPARE(ProfileValues(), before);
  }

  void AFailedWriteIsReportedAndLeavesTheRecordAsItWas()
  {
    UseDictionary(m_pHome->m_Dictionaries, "tiny");
    CSpellCheckSettings record(m_pHome->m_ProgramDir);
    const std::string dictionaryBefore = record.m_CurDicFileName;
    const std::string wordListBefore = record.m_CustomDicFileName;
    // The profile's folder is a file: nothing can be written there.
    WriteTestFile(m_pHome->Path("blocked"), "");
    SetRegistryProfilePath(m_pHome->Path("blocked/Ravenquill.ini"));
    CRecordingMessageBox box;
    CSpellOptionsDlg dialog(record, box, nullptr);
    QVERIFY(ShowDialog(dialog));
    Control<QComboBox>(dialog, "dictionary")->setCurrentIndex(0);
    Control<QLineEdit>(dialog, "wordList")->setText(QString::fromStdString(m_pHome->Path("my words.txt")));
    Control<QCheckBox>(dialog, "alwaysSuggest")->setChecked(false);
    Control<QCheckBox>(dialog, "ignoreWordsWithNumbers")->setChecked(false);
    Control<QCheckBox>(dialog, "ignoreWordsInUppercase")->setChecked(false);
    ClickOk(dialog);

    // The failed save keeps the dialog open and shows exactly one message.
    QVERIFY(dialog.isVisible());
    QCOMPARE(box.m_Shown.size(), std::size_t(1));
    QVERIFY(box.Texts()[0].startsWith(QStringLiteral("The settings could not be saved")));
    // The record keeps every value it held before OK, even though all five controls were changed.
    QCOMPARE(record.m_CurDicFileName, dictionaryBefore);
    QCOMPARE(record.m_CustomDicFileName, wordListBefore);
    QCOMPARE(record.m_bAlwaysSuggest, 1);
    QCOMPARE(record.m_bIgnoreWordsWithNumbers, 1);
    QCOMPARE(record.m_bIgnoreWordsInUppercase, 1);
  }

  void AnEmptyWordListCannotBeConfirmed()
  {
    UseDictionary(m_pHome->m_Dictionaries, "tiny");
    CSpellCheckSettings record(m_pHome->m_ProgramDir);
    CRecordingMessageBox box;
    CSpellOptionsDlg dialog(record, box, nullptr);
    // A word list of blanks alone counts as empty, and OK stays disabled until the text has
    // something else in it.
    Control<QLineEdit>(dialog, "wordList")->setText("  ");
    QVERIFY(!Control<QPushButton>(dialog, "ok")->isEnabled());
    Control<QLineEdit>(dialog, "wordList")->setText("/tmp/words");
    QVERIFY(Control<QPushButton>(dialog, "ok")->isEnabled());
  }

  void ADictionaryOutsideTheFolderStaysChosen()
  {
    // The current dictionary lies outside the dictionary folder.
    PutRegistryString("SpellCheck", "DictionaryDir", m_pHome->m_Dictionaries);
    PutRegistryString("SpellCheck", "CurDicFileName", "/opt/dictionaries/de_AT.dic");
    CSpellCheckSettings record(m_pHome->m_ProgramDir);
    CRecordingMessageBox box;
    CSpellOptionsDlg dialog(record, box, nullptr);
    auto* dictionary = Control<QComboBox>(dialog, "dictionary");
    // Three items: the folder's two dictionaries plus the outside path, which is shown in full and
    // selected.
    QCOMPARE(dictionary->count(), 3);
    QCOMPARE(dictionary->currentText(), QStringLiteral("/opt/dictionaries/de_AT.dic"));
    ClickOk(dialog);
    QCOMPARE(record.m_CurDicFileName, std::string("/opt/dictionaries/de_AT.dic"));
  }

  // Pictures of the two dialogs for people to look at; only when asked for.
  void pictures()
  {
    // Runs only when RQ_SCREENSHOT_DIR is set; otherwise the test is skipped.
    const QByteArray folder = qgetenv("RQ_SCREENSHOT_DIR");
    if (folder.isEmpty())
      QSKIP("RQ_SCREENSHOT_DIR is not set");
    const QString prefix = QString::fromLocal8Bit(folder) + "/";
    UseDictionary(m_pHome->m_Dictionaries, "tiny");
    {
      CSpellCheckSettings record(m_pHome->m_ProgramDir);
      // Only the record is pointed at the system folder and its en_US.dic; nothing is saved to the
      // profile.
      record.m_DictionaryDir = SYSTEM_DICTIONARY_DIR;
      record.m_CurDicFileName = std::string(SYSTEM_DICTIONARY_DIR) + "/en_US.dic";
      CRecordingMessageBox box;
      CSpellOptionsDlg dialog(record, box, nullptr);
      dialog.show();
      QVERIFY(QTest::qWaitForWindowExposed(&dialog));
      QVERIFY(dialog.grab().save(prefix + "spell-check-options.png"));
    }

    CRecordingMessageBox box;
    CRavenqulDoc doc(box);
    doc.SetSubject("Spring offer");
    doc.SetBody("Dear [[Name]],\r\n\r\n<p>Our best ofer ends soon: order before the end of May and save "
                "on every spring colection.</p>\r\n");
    bool saved = false;
    // The first time the dialog asks, it is grabbed and then rejected, which ends the check.
    CWhenSpellDialogAsks shoot([&](CSpellCheckDlg& dialog) {
      saved = dialog.grab().save(prefix + "spell-check.png");
      dialog.reject();
    });
    // The tiny dictionary is written again with more of the sample body's words, just before the
    // check reads it.
    WriteDictionary(m_pHome->m_Dictionaries, "tiny", TINY_WORDS + "May\norder\nbefore\nend\nof\nand\nsave\non\nevery\n"
                                                         "collection\nSpring\n");
    OnCheckSpelling(doc, m_pHome->m_ProgramDir, nullptr);
    // The flag is set only inside the callback, so a true value shows the dialog asked and the
    // picture was saved.
    QVERIFY(saved);
  }
};

QTEST_MAIN(SpellOptionsDlgTest)
#include "SpellOptionsDlgTest.moc"
