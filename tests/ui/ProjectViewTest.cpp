/*
 * Checks where CProjectView puts the keyboard focus as its three tabs change. Opening a project or
 * showing the Mailing List tab from code leaves the focus on the tab strip. The Window commands,
 * an arrow key on the strip and a window resize put it inside the current page. A data-driven case
 * checks that a resize keeps the focus in a field that is not the page's first control. A last
 * case checks that Alt+S reaches the page's own button while the focus is in the page, but opens
 * the Send menu while the focus is on the strip.
 */
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTabBar>
#include <QTest>
#include <QVBoxLayout>

#include "helpers/CFrameTest.h"
#include "helpers/UiTestMain.h"
#include "ui/mailinglist/CMailingListView.h"
#include "ui/message/CMailMessageView.h"
#include "ui/sentitems/StatusView.h"
#include "ui/CProjectView.h"
#include "ui/CommandIds.h"

// Where the project view puts the current tab and the keyboard focus.
class ProjectViewTest : public CFrameTest
{
  Q_OBJECT

private slots:
  void OpeningAndSendingFocusTheTabStrip();
  void WindowCommandsAndKeysPutTheFocusIntoThePage();
  void AResizeLeavesTheFocusInTheFieldOfThePage_data();
  void AResizeLeavesTheFocusInTheFieldOfThePage();
  void APageMnemonicActsWhileTheFocusIsInThePage();
};

void ProjectViewTest::OpeningAndSendingFocusTheTabStrip()
{
  QVERIFY(MakeFrame());
  CProjectView& view = Frame().View();
  QCOMPARE(view.tabBar()->count(), 3);
  QCOMPARE(view.tabText(0) + "|" + view.tabText(1) + "|" + view.tabText(2),
           QStringLiteral("Message|Mailing List|Sent Items"));

  // Making Sent Items current first shows that opening a project goes back to the Message page
  // rather than keeping the tab that was current.
  Frame().Action(ID_WINDOW_SENT_ITEMS)->trigger();
  QVERIFY(OpenProject(CopyExampleProject()));
  QCOMPARE(view.currentIndex(), int(CProjectView::PAGE_MESSAGE));
  QCOMPARE(QApplication::focusWidget(), view.tabBar());

  view.ShowMailingListTab();
  QCOMPARE(view.currentIndex(), int(CProjectView::PAGE_MAILING_LIST));
  QCOMPARE(QApplication::focusWidget(), view.tabBar());
}

void ProjectViewTest::WindowCommandsAndKeysPutTheFocusIntoThePage()
{
  QVERIFY(MakeFrame());
  CProjectView& view = Frame().View();
  QWidget* page = view.Page(CProjectView::PAGE_MAILING_LIST);

  Frame().Action(ID_WINDOW_MAILING_LIST)->trigger();
  // Any control inside the page passes, since which child takes the focus is left to the page.
  QVERIFY(page->isAncestorOf(QApplication::focusWidget()));

  // A key on the tab strip moves the focus into the page, and the strip still acts on it.
  view.ShowMailingListTab();
  QCOMPARE(QApplication::focusWidget(), view.tabBar());
  QTest::keyClick(view.tabBar(), Qt::Key_Right);
  QCOMPARE(view.currentIndex(), int(CProjectView::PAGE_SENT_ITEMS));
  QWidget* sentItems = view.Page(CProjectView::PAGE_SENT_ITEMS);
  // The Sent Items page may hold the focus itself or pass it to a child, so both are accepted.
  QVERIFY(QApplication::focusWidget() == sentItems || sentItems->isAncestorOf(QApplication::focusWidget()));

  // A resize leaves the focus on the current page, out of the tab strip.
  view.ShowMailingListTab();
  Frame().resize(Frame().width() + 40, Frame().height() + 30);
  // QTRY_VERIFY keeps running the event loop, since the resize and any focus change it causes
  // arrive as posted events.
  QTRY_VERIFY(page->isAncestorOf(QApplication::focusWidget()));
}

void ProjectViewTest::AResizeLeavesTheFocusInTheFieldOfThePage_data()
{
  QTest::addColumn<int>("page");
  QTest::newRow("message body") << int(CProjectView::PAGE_MESSAGE);
  QTest::newRow("sent items list") << int(CProjectView::PAGE_SENT_ITEMS);
}

void ProjectViewTest::AResizeLeavesTheFocusInTheFieldOfThePage()
{
  QFETCH(int, page);
  QVERIFY(MakeFrame());
  CProjectView& view = Frame().View();
  // The page index comes from the data row, PAGE_MESSAGE or PAGE_SENT_ITEMS.
  view.ShowPage(page);
  // Neither is the page's first control.
  QWidget* field = page == CProjectView::PAGE_MESSAGE
                       ? static_cast<QWidget*>(view.MessageView()->findChild<QPlainTextEdit*>(QStringLiteral("Body")))
                       : view.SentItemsView()->List();
  field->setFocus();
  // On a shown window setFocus may only take effect once events are processed, hence the polling
  // compare.
  QTRY_COMPARE(QApplication::focusWidget(), field);
  const QSize before = view.size();
  Frame().resize(Frame().width() + 40, Frame().height() + 30);
  // Waiting until the view's own size has changed makes sure the resize reached the view before
  // the focus is checked once, without retrying.
  QTRY_VERIFY(view.size() != before);
  QCOMPARE(QApplication::focusWidget(), field);
}

void ProjectViewTest::APageMnemonicActsWhileTheFocusIsInThePage()
{
  QVERIFY(MakeFrame());
  CProjectView& view = Frame().View();
  // "&Save" on the Sent Items page, and the "&Send" menu.
  Frame().Action(ID_WINDOW_SENT_ITEMS)->trigger();
  view.SentItemsView()->List()->setFocus();
  QTRY_COMPARE(QApplication::focusWidget(), view.SentItemsView()->List());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
  // The Alt+S press on the list is taken by the page's Save button, whose file dialog the scripted
  // desktop records with the caption "Report File"; no popup menu opens.
  QTRY_COMPARE(m_pDesktop->m_Dialogs.size(), std::size_t(1));
  QCOMPARE(m_pDesktop->m_Dialogs[0].m_Caption, std::string("Report File"));
  QVERIFY(QApplication::activePopupWidget() == nullptr);

  // With the focus on the tab strip the key is the menu's.
  view.tabBar()->setFocus();
  QTRY_COMPARE(QApplication::focusWidget(), view.tabBar());
  QTest::keyClick(view.tabBar(), Qt::Key_S, Qt::AltModifier);
  QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  QVERIFY(menu != nullptr);
  QCOMPARE(menu->title(), QStringLiteral("&Send"));
  QTest::keyClick(menu, Qt::Key_Escape);
  // Escape closes the menu without choosing anything, so no second dialog is recorded.
  QCOMPARE(m_pDesktop->m_Dialogs.size(), std::size_t(1));
}

RQ_UI_TEST(ProjectViewTest);
#include "ProjectViewTest.moc"
