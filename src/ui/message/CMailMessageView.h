#pragma once

#include <QWidget>

#include <array>
#include <string>
#include <string_view>

class CRavenqulDoc;
class IMessagePageHost;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The Message page: the To, From, Subject and attachment lines and the body of the
// project's message. The texts belong to the document; the page shows them, lets
// the user edit them and copies them back when the project view asks.
class CMailMessageView : public QWidget
{
  Q_OBJECT

public:
  explicit CMailMessageView(IMessagePageHost& host, QWidget* pParent = nullptr);

  // Copies the five fields into the document; the document becomes modified when a
  // field was edited since the last ResetModifiedFlags. A text over its limit is
  // cut, on the page too, and the user is told.
  void SaveToDocument();
  // Fills the five fields from the document. Their edited state stays as it was.
  void LoadFromDocument();
  // Forgets that the fields were edited (after a project is opened or saved).
  void ResetModifiedFlags();
  // The page's part in emptying the project view: the fields keep their texts
  // until the next LoadFromDocument.
  void ClearPage() {}
  // Asks for a merge field and inserts it at the body's caret.
  void InsertBodyMergeField();
  // Asks for an attachment and inserts it at the attachment line's caret.
  void InsertAttachment();

  // The project document; set by the project view, not owned.
  CRavenqulDoc* m_pDoc = nullptr;

protected:
  bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
  enum Field
  {
    F_TO,
    F_FROM,
    F_SUBJECT,
    F_ATTACH,
    F_BODY,
    F_COUNT
  };
  static constexpr int LINE_FIELD_COUNT = F_BODY;

  QPushButton* AddLineField(Field field, const QString& buttonText, const QString& name);
  void InsertLineMergeField(Field field);
  void InsertAtCaret(Field field, const QString& text);
  // Shows a text as the document holds it.
  void SetFieldText(Field field, std::string_view stored);
  // The text of a field as the document will hold it, cut to its limit with a
  // notice (and on the page) when it is longer.
  std::string TextForDocument(Field field);
  void ShowCutNotice(Field field, std::size_t limit);

  IMessagePageHost& m_Host;
  std::array<QLineEdit*, LINE_FIELD_COUNT> m_LineFields{};
  QPlainTextEdit* m_pBody = nullptr;
  // What a line field does not show of its stored text: its first line break and
  // what follows, stored again unchanged.
  std::array<std::string, LINE_FIELD_COUNT> m_HiddenTexts;
  // Set by any change of a field outside LoadFromDocument; cleared only by
  // ResetModifiedFlags. Qt's own flags are cleared whenever a text is set.
  std::array<bool, F_COUNT> m_bEdited{};
  bool m_bLoading = false;
};
