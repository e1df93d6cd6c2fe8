/*
 * Builds the frame shared by the wizard pages and runs one page as a modal dialog. DoModal calls
 * the page's OnInitDialog, focuses the chosen control and enters exec. The buttons then end the
 * page with WIZ_BACK after ReadControls, with WIZ_NEXT once OnWizardNext agrees, or with IDCANCEL.
 * Each page adds its widgets to Content and sets its tab order and first focus in its own
 * constructor.
 */
#include "ui/wizard/CWizardPage.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/IMessageBox.h"
#include "project/newproject/INewProjectWizard.h"
#include "ui/wizard/WizardPicture.h"

namespace {

// The page's texts wrap within this width, beside the picture.
constexpr int CONTENT_WIDTH = 280;

}  // namespace

CWizardPage::CWizardPage(int bitmapId, bool bFinish, QWidget* parent) : QDialog(parent)
{
  setWindowTitle(QStringLiteral("Ravenquill Project Wizard"));

  auto* pPicture = new QLabel(this);
  pPicture->setPixmap(WizardPicture(bitmapId));
  pPicture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Fixing the label to the pixmap's size gives the height that the content area copies below.
  pPicture->setFixedSize(pPicture->pixmap().size());

  m_pContent = new QVBoxLayout;
  m_pContent->setContentsMargins(0, 0, 0, 0);
  auto* pContentWidget = new QWidget(this);
  pContentWidget->setLayout(m_pContent);
  // Every page has the same size, so that the buttons stay in place from page to page.
  pContentWidget->setFixedSize(CONTENT_WIDTH, pPicture->height());

  auto* pBody = new QHBoxLayout;
  pBody->setContentsMargins(20, 10, 14, 10);
  pBody->setSpacing(24);
  pBody->addWidget(pPicture, 0, Qt::AlignTop);
  pBody->addWidget(pContentWidget);

  // A black line across the whole page above the buttons.
  auto* pLine = new QFrame(this);
  pLine->setFrameShape(QFrame::HLine);
  pLine->setFrameShadow(QFrame::Plain);
  pLine->setLineWidth(1);
  QPalette linePalette = pLine->palette();
  linePalette.setColor(QPalette::WindowText, Qt::black);
  pLine->setPalette(linePalette);

  // The program handles no help command: the button is there, never shown.
  m_pHelp = new QPushButton(QStringLiteral("Help"), this);
  m_pHelp->setEnabled(false);
  m_pHelp->hide();
  m_pCancel = new QPushButton(QStringLiteral("Cancel"), this);
  m_pBack = new QPushButton(QStringLiteral("< Back"), this);
  // The same button ends the page with WIZ_NEXT whether it reads Finish or Next.
  m_pNext = new QPushButton(bFinish ? QStringLiteral("Finish") : QStringLiteral("Next >"), this);
  m_pNext->setDefault(true);
  m_pCancel->setObjectName(QStringLiteral("Cancel"));
  m_pBack->setObjectName(QStringLiteral("Back"));
  m_pNext->setObjectName(QStringLiteral("Next"));
  connect(m_pCancel, &QPushButton::clicked, this, &CWizardPage::reject);
  connect(m_pBack, &QPushButton::clicked, this, &CWizardPage::OnBack);
  connect(m_pNext, &QPushButton::clicked, this, &CWizardPage::OnNext);

  auto* pButtons = new QHBoxLayout;
  pButtons->setContentsMargins(14, 8, 14, 12);
  pButtons->addStretch(1);
  pButtons->addWidget(m_pHelp);
  pButtons->addWidget(m_pCancel);
  pButtons->addSpacing(8);
  pButtons->addWidget(m_pBack);
  pButtons->addWidget(m_pNext);

  auto* pPage = new QVBoxLayout(this);
  pPage->setContentsMargins(0, 0, 0, 0);
  pPage->setSpacing(0);
  pPage->addLayout(pBody, 1);
  pPage->addWidget(pLine);
  pPage->addLayout(pButtons);
  // The dialog stays at its layout's size, so the user cannot resize it.
  pPage->setSizeConstraint(QLayout::SetFixedSize);
}

void CWizardPage::SetTabOrder(std::initializer_list<QWidget*> controls)
{
  // Each control leads on to the next, and the last one leads to Cancel, Back and Next in turn.
  // With an empty list, only the three buttons are chained.
  QWidget* pPrevious = nullptr;
  for (QWidget* pWidget : controls) {
    if (pPrevious != nullptr)
      setTabOrder(pPrevious, pWidget);
    pPrevious = pWidget;
  }
  for (QWidget* pButton : {static_cast<QWidget*>(m_pCancel), static_cast<QWidget*>(m_pBack),
                           static_cast<QWidget*>(m_pNext)}) {
    if (pPrevious != nullptr)
      setTabOrder(pPrevious, pButton);
    pPrevious = pButton;
  }
}

int CWizardPage::DoModal()
{
  // Members go into the controls before the focus is set, so a page may choose its first focus in
  // OnInitDialog, as the format page does.
  OnInitDialog();
  if (m_pFirstFocus != nullptr)
    m_pFirstFocus->setFocus();
  return exec();
}

// Esc and the close box also arrive here, so each way of cancelling ends with IDCANCEL.
void CWizardPage::reject() { done(IDCANCEL); }

void CWizardPage::OnBack()
{
  // Back keeps what was entered without checking it, so a later return to the page shows it.
  ReadControls();
  done(WIZ_BACK);
}

void CWizardPage::OnNext()
{
  if (OnWizardNext())
    done(WIZ_NEXT);
}
