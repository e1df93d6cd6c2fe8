#pragma once

#include <string>

#include "platform/IMessageBox.h"
#include "project/CProjectOutcome.h"

// The document's message box. It is the host's, except while an operation gathers
// what the parts it runs still tell on their own (the list readers, the sent items
// the pages load): that joins the operation's outcome in its turn, so that the host
// shows everything in the order it arose. A question goes to the host's box at
// once, since its answer is needed there and then.
class CMessageBoxRoute : public IMessageBox
{
public:
  explicit CMessageBoxRoute(IMessageBox& host) : m_Host(host) {}

  int Show(const std::string& text, unsigned type) override
  {
    if (m_pOutcome == nullptr || (type & MB_BUTTON_MASK) != MB_OK)
      return m_Host.Show(text, type);
    m_pOutcome->Add(text, type);
    return IDOK;
  }

  // While it lives, what is told joins the outcome; at its end the route is as it was.
  class CGathering
  {
  public:
    CGathering(CMessageBoxRoute& route, CProjectOutcome& outcome) : m_Route(route), m_pPrevious(route.m_pOutcome)
    {
      route.m_pOutcome = &outcome;
    }
    ~CGathering() { m_Route.m_pOutcome = m_pPrevious; }
    CGathering(const CGathering&) = delete;
    CGathering& operator=(const CGathering&) = delete;

  private:
    CMessageBoxRoute& m_Route;
    CProjectOutcome* m_pPrevious;
  };

private:
  IMessageBox& m_Host;
  CProjectOutcome* m_pOutcome = nullptr;
};
