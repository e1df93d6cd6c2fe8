#pragma once

#include <gtest/gtest.h>

#include "CTestCertificates.h"
#include "mail/CkMailMan.h"
#include "support/TestHome.h"

// A test against the tests' own mail servers: their CA is trusted while it runs,
// and the seams are put back afterwards.
class MailServerTest : public HomeTest
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(CTestCertificates::Get().Ok());
    CkMailMan::SetExtraCaFile(CTestCertificates::Get().CaFile());
  }
  void TearDown() override
  {
    CkMailMan::SetExtraCaFile("");
    CkMailMan::SetLoopbackCountsAsLocal(true);
    CkMailMan::ClearTestHosts();
  }
};
