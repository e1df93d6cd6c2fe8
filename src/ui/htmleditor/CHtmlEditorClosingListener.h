#pragma once

#include <QObject>

// Hears an HTML editor announce on the session bus that it has closed: the signal
// "HTMLEditorClosingMessage" of interface "com.tallowbridge.Ravenquill", from any
// sender and object path. This is how an editor that hands its file to a copy of
// itself that is already running (so that its own process ends at once) says when
// the user is done.
class CHtmlEditorClosingListener : public QObject
{
  Q_OBJECT

public:
  // Listens on the user's session bus; where there is none it hears nothing (a bus
  // is never started for it).
  explicit CHtmlEditorClosingListener(QObject* parent = nullptr);
  // Listens on the bus at address.
  CHtmlEditorClosingListener(const QString& busAddress, QObject* parent);
  ~CHtmlEditorClosingListener() override;

  bool IsListening() const { return m_bListening; }

signals:
  void EditorClosing();

private slots:
  void OnClosingSignal();

private:
  QString m_ConnectionName;
  bool m_bListening = false;
};
