/*
 * Shows one unknown word at a time and turns each button press into a CSpellAnswer for the check
 * that asked. AskAboutWord fills the widgets through ShowQuestion, then runs a nested event loop
 * until Answer quits it. m_pLoop is non-null only while that loop runs, and both Answer and
 * IsAsking test it. The same window serves every question and is hidden only by OnCheckEnded.
 * reject answers SA_CANCEL before closing.
 */
#include "ui/spelling/CSpellCheckDlg.h"

#include <QEventLoop>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>
#include <utility>

#include "platform/TextEncoding.h"

namespace {

// How much of the word's line is shown on either side of it.
constexpr std::size_t CONTEXT_BYTES = 120;

// Built from the exact byte range, since a string_view need not end in a zero byte.
QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The word in its line, as rich text with the word marked; markup of the message
// itself shows as the text it is.
QString ContextHtml(std::string_view text, const CWordSpan& word)
{
  // Searches back from the byte before the word. Example: in "ab\ncd xy" with the word at 6, the
  // newline at 2 is found, so the line starts at 3 and before is "cd ". A word at offset 0 finds
  // no earlier newline, and the next line maps that case to 0.
  std::size_t start = text.rfind('\n', word.m_Offset == 0 ? 0 : word.m_Offset - 1);
  start = start == std::string_view::npos || start >= word.m_Offset ? 0 : start + 1;
  // The line ends at the first CR or LF after the word, or at the end of the text.
  std::size_t end = text.find_first_of("\r\n", word.End());
  if (end == std::string_view::npos)
    end = text.size();
  std::string_view before = text.substr(start, word.m_Offset - start);
  std::string_view after = text.substr(word.End(), end - word.End());
  QString prefix;
  QString suffix;
  if (before.size() > CONTEXT_BYTES) {
    // Cut at a character boundary, counted from the word backwards.
    std::size_t cut = before.size() - CONTEXT_BYTES;
    // Moves forward past UTF-8 continuation bytes (10xxxxxx) so the kept part starts on a lead
    // byte. Example: 130 bytes before the word keep 120, or fewer if the cut lands inside a
    // character.
    while (cut < before.size() && (static_cast<unsigned char>(before[cut]) & 0xC0) == 0x80)
      ++cut;
    before.remove_prefix(cut);
    prefix = QStringLiteral("\u2026");
  }
  if (after.size() > CONTEXT_BYTES) {
    after = CutUtf8(after, CONTEXT_BYTES);
    suffix = QStringLiteral("\u2026");
  }
  // Every piece of the message is HTML-escaped, so the bold dark-red span around the word is the
  // only markup.
  return prefix + FromUtf8(before).toHtmlEscaped() + "<b><span style=\"color:#c00000\">" +
         FromUtf8(text.substr(word.m_Offset, word.m_Length)).toHtmlEscaped() + "</span></b>" +
         FromUtf8(after).toHtmlEscaped() + suffix;
}

QPushButton* MakeButton(const char* name, const QString& text, QWidget* parent)
{
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  // With auto-default off, a focused button does not take over Enter, so Enter keeps going to
  // Change.
  button->setAutoDefault(false);
  return button;
}

}  // namespace

CSpellCheckDlg::CSpellCheckDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
  setWindowTitle(QStringLiteral("Check Spelling"));
  // Nothing else may change the message while the check holds it.
  setWindowModality(Qt::ApplicationModal);

  m_pContext = new QTextEdit(this);
  m_pContext->setObjectName("notInDictionary");
  m_pContext->setReadOnly(true);
  m_pContext->setTabChangesFocus(true);
  // Four lines tall, and at least about 48 average characters wide.
  m_pContext->setFixedHeight(m_pContext->fontMetrics().lineSpacing() * 4);
  m_pContext->setMinimumWidth(m_pContext->fontMetrics().averageCharWidth() * 48);
  m_pChangeTo = new QLineEdit(this);
  m_pChangeTo->setObjectName("changeTo");
  m_pSuggestions = new QListWidget(this);
  m_pSuggestions->setObjectName("suggestions");
  m_pSuggestions->setMinimumHeight(m_pSuggestions->fontMetrics().lineSpacing() * 5);

  auto* contextLabel = new QLabel(QStringLiteral("&Not in dictionary:"), this);
  contextLabel->setBuddy(m_pContext);
  auto* changeToLabel = new QLabel(QStringLiteral("C&hange to:"), this);
  changeToLabel->setBuddy(m_pChangeTo);
  auto* suggestionsLabel = new QLabel(QStringLiteral("Sugg&estions:"), this);
  suggestionsLabel->setBuddy(m_pSuggestions);

  QPushButton* ignore = MakeButton("ignore", QStringLiteral("&Ignore"), this);
  QPushButton* ignoreAll = MakeButton("ignoreAll", QStringLiteral("I&gnore All"), this);
  QPushButton* add = MakeButton("add", QStringLiteral("&Add"), this);
  QPushButton* change = MakeButton("change", QStringLiteral("&Change"), this);
  QPushButton* changeAll = MakeButton("changeAll", QStringLiteral("Change A&ll"), this);
  m_pSuggest = MakeButton("suggest", QStringLiteral("&Suggest"), this);
  QPushButton* cancel = MakeButton("cancel", QStringLiteral("Cancel"), this);
  // Enter takes the replacement.
  change->setDefault(true);

  auto* grid = new QGridLayout(this);
  grid->addWidget(contextLabel, 0, 0);
  // The context spans rows 1 to 3 beside Ignore, Ignore All and Add. The suggestions span rows 7
  // to 10 beside Change All and Suggest. Row 9 stretches, which pushes Cancel to the bottom.
  grid->addWidget(m_pContext, 1, 0, 3, 1);
  grid->addWidget(ignore, 1, 1);
  grid->addWidget(ignoreAll, 2, 1);
  grid->addWidget(add, 3, 1);
  grid->addWidget(changeToLabel, 4, 0);
  grid->addWidget(m_pChangeTo, 5, 0);
  grid->addWidget(change, 5, 1);
  grid->addWidget(suggestionsLabel, 6, 0);
  grid->addWidget(m_pSuggestions, 7, 0, 4, 1);
  grid->addWidget(changeAll, 7, 1);
  grid->addWidget(m_pSuggest, 8, 1);
  grid->addWidget(cancel, 10, 1, Qt::AlignBottom);
  grid->setRowStretch(9, 1);
  grid->setColumnStretch(0, 1);

  connect(ignore, &QPushButton::clicked, this, [this] { Answer(SA_IGNORE); });
  connect(ignoreAll, &QPushButton::clicked, this, [this] { Answer(SA_IGNORE_ALL); });
  connect(add, &QPushButton::clicked, this, [this] { Answer(SA_ADD); });
  connect(change, &QPushButton::clicked, this, [this] { Answer(SA_CHANGE); });
  connect(changeAll, &QPushButton::clicked, this, [this] { Answer(SA_CHANGE_ALL); });
  connect(cancel, &QPushButton::clicked, this, &CSpellCheckDlg::reject);
  // Suggestions are computed only on request, through the question's callback. The button is then
  // disabled, so they are fetched at most once until ShowQuestion enables it again.
  connect(m_pSuggest, &QPushButton::clicked, this, [this] {
    if (m_Suggest)
      ShowSuggestions(m_Suggest());
    m_pSuggest->setEnabled(false);
  });
  connect(m_pSuggestions, &QListWidget::currentTextChanged, this, [this](const QString& text) {
    // The disabled "(no suggestions)" placeholder must never become the replacement.
    if (m_pSuggestions->currentItem() != nullptr && (m_pSuggestions->currentItem()->flags() & Qt::ItemIsEnabled))
      m_pChangeTo->setText(text);
  });
  connect(m_pSuggestions, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
    // Activating a real suggestion answers Change with the replacement field, which
    // currentTextChanged fills from the current item.
    if (item->flags() & Qt::ItemIsEnabled)
      Answer(SA_CHANGE);
  });
  // Tab order follows the layout: the context and its buttons, the replacement and Change, then
  // the suggestions and their buttons, with Cancel last.
  setTabOrder(m_pContext, ignore);
  setTabOrder(ignore, ignoreAll);
  setTabOrder(ignoreAll, add);
  setTabOrder(add, m_pChangeTo);
  setTabOrder(m_pChangeTo, change);
  setTabOrder(change, m_pSuggestions);
  setTabOrder(m_pSuggestions, changeAll);
  setTabOrder(changeAll, m_pSuggest);
  setTabOrder(m_pSuggest, cancel);
}

void CSpellCheckDlg::ShowSuggestions(const std::vector<std::string>& suggestions)
{
  m_pSuggestions->clear();
  for (const std::string& suggestion : suggestions)
    m_pSuggestions->addItem(QString::fromStdString(suggestion));
  if (suggestions.empty()) {
    // With no flags, the placeholder can be neither selected nor activated.
    auto* none = new QListWidgetItem(QStringLiteral("(no suggestions)"), m_pSuggestions);
    none->setFlags(Qt::NoItemFlags);
  }
  // None is taken until the user picks it: the replacement stays the word itself.
}

void CSpellCheckDlg::ShowQuestion(const CSpellQuestion& question)
{
  m_Word = QString::fromStdString(question.Word());
  m_Suggest = question.m_Suggest;
  m_pContext->setHtml(ContextHtml(question.m_Text, question.m_Word));
  // Suggestions of the previous word are cleared even when this question brings none.
  m_pSuggestions->clear();
  // The replacement starts as the word itself, so that Enter alone changes nothing.
  m_pChangeTo->setText(m_Word);
  // Suggest is there only where the suggestions wait for it.
  m_pSuggest->setVisible(!question.m_bSuggested);
  // A question that already carries suggestions hides Suggest. Otherwise Suggest is shown and
  // enabled again, after the previous question disabled it.
  m_pSuggest->setEnabled(!question.m_bSuggested);
  if (question.m_bSuggested)
    ShowSuggestions(question.m_Suggestions);
  m_pChangeTo->setFocus();
  m_pChangeTo->selectAll();
}

CSpellAnswer CSpellCheckDlg::AskAboutWord(const CSpellQuestion& question)
{
  ShowQuestion(question);
  // Reset, so a loop that ends without a button press returns SA_CANCEL with an empty replacement.
  m_Answer = {SA_CANCEL, ""};
  // The window is shown on the first question only; later questions reuse the open window.
  if (!isVisible())
    show();
  raise();
  activateWindow();
  QEventLoop loop;
  m_pLoop = &loop;
  // Blocks here while events are still processed, so Answer runs inside this call and quits the
  // loop.
  loop.exec(QEventLoop::DialogExec);
  // The loop may also have ended with the program.
  m_pLoop = nullptr;
  // Cleared so that Suggest cannot call the callback of a question already answered.
  m_Suggest = nullptr;
  return m_Answer;
}

void CSpellCheckDlg::OnCheckEnded() { hide(); }

void CSpellCheckDlg::Answer(SpellAction action)
{
  // One answer per question, however fast the buttons are pressed.
  if (m_pLoop == nullptr)
    return;
  m_Answer = {action, m_pChangeTo->text().toStdString()};
  // m_pLoop is cleared before quit, so a second press is ignored and IsAsking turns false at once.
  std::exchange(m_pLoop, nullptr)->quit();
}

void CSpellCheckDlg::reject()
{
  // Cancel, Escape and the close button all land here. A waiting check gets SA_CANCEL, and the
  // dialog then closes.
  Answer(SA_CANCEL);
  QDialog::reject();
}
