/*
 * Opens a private session-bus connection and passes the editor's closing signal on as
 * EditorClosing. The connection lasts as long as the object: the constructor names and connects
 * it, and the destructor drops it by that name.
 */
#include "ui/htmleditor/CHtmlEditorClosingListener.h"

#include <QDBusConnection>

#include "platform/SessionBus.h"

namespace {

const char* const INTERFACE = "com.tallowbridge.Ravenquill";
const char* const MEMBER = "HTMLEditorClosingMessage";

}  // namespace

CHtmlEditorClosingListener::CHtmlEditorClosingListener(QObject* parent)
    : CHtmlEditorClosingListener(QString::fromStdString(GetSessionBusAddress()), parent)
{
}

CHtmlEditorClosingListener::CHtmlEditorClosingListener(const QString& busAddress, QObject* parent) : QObject(parent)
{
  // With no address there is no connection and no name, so IsListening stays false and the
  // destructor has nothing to drop.
  if (busAddress.isEmpty())
    return;
  // A connection of its own, named after this object, so that each listener has its own.
  m_ConnectionName = QStringLiteral("ravenquill-html-editor-%1").arg(reinterpret_cast<quintptr>(this), 0, 16);
  QDBusConnection bus = QDBusConnection::connectToBus(busAddress, m_ConnectionName);
  // Listening needs both a connected bus and an accepted match; the empty service and path match
  // any sender and object.
  m_bListening = bus.isConnected() &&
                 bus.connect(QString(), QString(), INTERFACE, MEMBER, this, SLOT(OnClosingSignal()));
}

CHtmlEditorClosingListener::~CHtmlEditorClosingListener()
{
  if (!m_ConnectionName.isEmpty())
    QDBusConnection::disconnectFromBus(m_ConnectionName);
}

void CHtmlEditorClosingListener::OnClosingSignal() { emit EditorClosing(); }
