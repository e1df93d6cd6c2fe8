#pragma once

#include <QWidget>

class CRavenqulApp;
class CRavenqulDoc;

// One page of the project view: a child window the view shows under its tab.
class CProjectPage : public QWidget
{
public:
  explicit CProjectPage(QWidget* parent);

  void SetDocument(CRavenqulDoc* pDoc, CRavenqulApp* pApp)
  {
    m_pDoc = pDoc;
    m_pApp = pApp;
  }
  // The keyboard focus goes to the page's first control, or to the page itself
  // while it has none.
  void TakeFocus();

protected:
  CRavenqulDoc* m_pDoc = nullptr;
  CRavenqulApp* m_pApp = nullptr;
};
