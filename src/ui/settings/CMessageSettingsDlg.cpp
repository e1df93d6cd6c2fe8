/*
 * Builds the Message Settings dialog from a CMessageSettings record: one box for the text encoding
 * and wrap column, one for the HTML encoding, and one with an editable charset list filled from
 * the record's charset table. OnOK reads every control into a copy of the record and maps a
 * display name picked in the charset list back to its charset. Only when SaveSettingsRecord
 * succeeds is the copy written into the caller's record; a failed save leaves the record untouched
 * and the dialog open.
 */
#include "ui/settings/CMessageSettingsDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>

#include "settings/CMessageSettings.h"
#include "ui/settings/CTextSpinBox.h"
#include "ui/settings/DialogControls.h"
#include "ui/settings/SaveSettingsRecord.h"
#include "ui/settings/WidgetText.h"

namespace {

// Range of the wrap column spin box; 0 is allowed at the low end.
const int WRAP_COLUMN_MIN = 0;
const int WRAP_COLUMN_MAX = 120;

// The item order is the stored encoding value (0 None, 1 Quoted Printable, 2 Base 64), because
// OnOK stores each list's current index; both lists share this one static list.
const QStringList& EncodingItems()
{
  static const QStringList items{QStringLiteral("None"), QStringLiteral("Quoted Printable"),
                                 QStringLiteral("Base 64")};
  return items;
}

}  // namespace

CMessageSettingsDlg::CMessageSettingsDlg(CMessageSettings& record, IMessageBox& messageBox, QWidget* parent)
    : CModalDialog(QStringLiteral("Message Settings"), parent), m_Record(record), m_MessageBox(messageBox)
{
  auto* text = new QGroupBox(QStringLiteral("Text Message Settings"), this);
  m_pTextEncode = MakeChoiceList("textEncode", EncodingItems(), record.m_TextEncode, text);
  m_pWrapText = MakeCheckBox("wrapText", QStringLiteral("Automatically wrap text at "), record.m_bWrapText, text);
  m_pWrapColumn = new CTextSpinBox(WRAP_COLUMN_MIN, WRAP_COLUMN_MAX, text);
  m_pWrapColumn->setObjectName("wrapColumn");
  m_pWrapColumn->SetText(ToLineText(record.m_WrapColumn));
  auto* textLabel = new QLabel(QStringLiteral("Encode text using:"), text);
  auto* textRow = new QHBoxLayout;
  textRow->addWidget(textLabel);
  textRow->addWidget(m_pTextEncode, 1);
  auto* wrapRow = new QHBoxLayout;
  wrapRow->addWidget(m_pWrapText);
  wrapRow->addWidget(m_pWrapColumn);
  wrapRow->addWidget(new QLabel(QStringLiteral("characters when sending."), text));
  wrapRow->addStretch(1);
  auto* textLayout = new QVBoxLayout(text);
  textLayout->addLayout(textRow);
  textLayout->addLayout(wrapRow);

  auto* html = new QGroupBox(QStringLiteral("HTML Message Settings"), this);
  m_pHtmlEncode = MakeChoiceList("htmlEncode", EncodingItems(), record.m_HtmlEncode, html);
  auto* htmlLabel = new QLabel(QStringLiteral("Encode text using:"), html);
  auto* htmlRow = new QHBoxLayout(html);
  htmlRow->addWidget(htmlLabel);
  htmlRow->addWidget(m_pHtmlEncode, 1);

  auto* international = new QGroupBox(QStringLiteral("International Settings"), this);
  m_pCharset = new QComboBox(international);
  m_pCharset->setObjectName("charset");
  m_pCharset->setEditable(true);
  m_pCharset->setInsertPolicy(QComboBox::NoInsert);
  // What the user typed is stored as typed: no completion may turn the beginning of
  // a name into an item ("Hebr" into Hebrew's charset). Without a completer, Enter
  // too matches an item only by its exact text.
  m_pCharset->setCompleter(nullptr);
  // The table ends at the first entry with an empty display name, and later entries are never
  // shown. count() before addItem is the index the new item gets, so a match at the third entry
  // gives selected 2; only the first match counts.
  int selected = -1;
  for (const CCharsetEntry& entry : record.m_Charsets) {
    if (entry.m_DisplayName.empty())
      break;
    if (selected < 0 && entry.m_Charset == record.m_DefaultEncoding)
      selected = m_pCharset->count();
    m_pCharset->addItem(QString::fromStdString(entry.m_DisplayName));
  }
  // With no match, index -1 leaves no item chosen and the edit text shows the stored encoding as
  // it is, so an unlisted charset survives an unchanged OK.
  m_pCharset->setCurrentIndex(selected);
  if (selected < 0)
    m_pCharset->setEditText(ToLineText(record.m_DefaultEncoding));
  auto* charsetLabel = new QLabel(QStringLiteral("Default Encoding:"), international);
  auto* charsetRow = new QHBoxLayout;
  charsetRow->addWidget(charsetLabel);
  charsetRow->addWidget(m_pCharset, 1);
  auto* internationalLayout = new QVBoxLayout(international);
  internationalLayout->addWidget(
      new QLabel(QStringLiteral("Use the following default encoding for outgoing messages:"), international));
  internationalLayout->addLayout(charsetRow);

  // The three lists start at one line.
  const int labelWidth = std::max({textLabel->sizeHint().width(), htmlLabel->sizeHint().width(),
                                   charsetLabel->sizeHint().width()});
  // Every label gets the widest label's width, although the labels sit in different group boxes.
  for (QLabel* label : {textLabel, htmlLabel, charsetLabel})
    label->setMinimumWidth(labelWidth);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text);
  layout->addWidget(html);
  layout->addWidget(international);
  AddButtons(layout, QStringLiteral("&OK"), QStringLiteral("&Cancel"));
  // This must follow AddButtons, which creates m_pOkButton and m_pCancelButton; before it both are
  // null.
  SetTabOrder({m_pTextEncode, m_pWrapText, m_pWrapColumn, m_pHtmlEncode, m_pCharset, m_pOkButton, m_pCancelButton});
}

bool CMessageSettingsDlg::OnOK()
{
  // Work on a copy so that a refused save leaves m_Record as it was.
  CMessageSettings edited = m_Record;
  edited.m_WrapColumn = FromLineText(m_pWrapColumn->text(), m_Record.m_WrapColumn);
  // The flag is stored as 1 or 0.
  edited.m_bWrapText = m_pWrapText->isChecked() ? 1 : 0;
  edited.m_HtmlEncode = m_pHtmlEncode->currentIndex();
  edited.m_TextEncode = m_pTextEncode->currentIndex();
  // A display name of the table stands for its charset (compared exactly); any
  // other text is a charset name as typed.
  edited.m_DefaultEncoding = FromLineText(m_pCharset->currentText(), m_Record.m_DefaultEncoding);
  // Same end rule as the constructor: entries after the first empty display name are never
  // matched, and the first equal display name wins.
  for (const CCharsetEntry& entry : edited.m_Charsets) {
    if (entry.m_DisplayName.empty())
      break;
    if (entry.m_DisplayName == edited.m_DefaultEncoding) {
      edited.m_DefaultEncoding = entry.m_Charset;
      break;
    }
  }
  // On false the dialog stays open and m_Record keeps its old values.
  if (!SaveSettingsRecord(edited, m_MessageBox))
    return false;
  m_Record = edited;
  return true;
}
