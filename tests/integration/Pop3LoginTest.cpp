/*
 * Logs in to a test POP3 server over STLS, over implicit TLS and without TLS, and checks when the
 * password may be sent at all. MailServerTest trusts the tests' CA for each test. Its TearDown
 * lets loopback count as local again, so SetLoopbackCountsAsLocal(false) makes localhost count as
 * remote only within the calling test. Every login goes through Login, which uses a fresh client
 * each time.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "CTestCertificates.h"
#include "CTestPop3Server.h"
#include "MailServerTest.h"

namespace {

class Pop3LoginTest : public MailServerTest
{
protected:
  // Returns whether VerifyPopLogin succeeded and copies LastError into error; implicitTls selects
  // the TLS port and PopSsl instead of the plain port.
  static bool Login(const CTestPop3Server& server, const std::string& password, CMailError& error,
                    bool implicitTls = false)
  {
    CkMailMan client;
    client.put_MailHost("localhost");
    client.put_MailPort(implicitTls ? server.TlsPort() : server.Port());
    client.put_PopSsl(implicitTls);
    client.put_PopUsername("ann");
    client.put_PopPassword(password);
    client.put_ConnectTimeout(5);
    const bool loggedIn = client.VerifyPopLogin();
    error = client.LastError();
    // Not even the log of the call holds the password.
    EXPECT_EQ(client.lastErrorText().find(password), std::string::npos);
    client.Pop3EndSession();
    return loggedIn;
  }
};

TEST_F(Pop3LoginTest, RightAndWrongPasswordsOverStls)
{
  const CTestCertificates& certs = CTestCertificates::Get();
  CTestPop3Server server(certs.LocalhostCert(), certs.LocalhostKey());
  ASSERT_TRUE(server.Started());
  // As if the server were elsewhere: the password may go only inside verified TLS.
  CkMailMan::SetLoopbackCountsAsLocal(false);
  CMailError error;
  EXPECT_TRUE(Login(server, "right horse", error)) << error.m_Text;
  const std::string login = server.LogLinesWith("Login: user=<ann>", 1);
  // The server's log line for ann's login must mention TLS, which shows the password went through
  // the STLS channel.
  EXPECT_NE(login.find("TLS"), std::string::npos) << login;

  EXPECT_FALSE(Login(server, "wrong battery", error));
  EXPECT_EQ(error.m_Text.rfind("POP3 login to localhost failed: -ERR", 0), 0u) << error.m_Text;
  EXPECT_EQ(error.m_Kind, EMailErrorKind::ServerRejected);
  // The wrong password must not appear in the error text.
  EXPECT_EQ(error.m_Text.find("wrong battery"), std::string::npos);
}

TEST_F(Pop3LoginTest, ImplicitTlsFromTheFirstByte)
{
  const CTestCertificates& certs = CTestCertificates::Get();
  CTestPop3Server server(certs.LocalhostCert(), certs.LocalhostKey());
  ASSERT_TRUE(server.Started());
  CkMailMan::SetLoopbackCountsAsLocal(false);
  CMailError error;
  EXPECT_TRUE(Login(server, "right horse", error, true)) << error.m_Text;
  const std::string login = server.LogLinesWith("Login: user=<ann>", 1);
  EXPECT_NE(login.find("TLS"), std::string::npos) << login;
}

TEST_F(Pop3LoginTest, WithoutTlsThePasswordGoesOnlyToThisComputer)
{
  CTestPop3Server server("", "");
  ASSERT_TRUE(server.Started());
  CMailError error;
  EXPECT_TRUE(Login(server, "right horse", error)) << error.m_Text;

  CkMailMan::SetLoopbackCountsAsLocal(false);
  EXPECT_FALSE(Login(server, "right horse", error));
  // Once localhost counts as remote and offers no STLS, the client refuses before sending the
  // password; the kind is Tls, not a server rejection.
  EXPECT_EQ(error.m_Text, "The password was not sent: localhost offers no TLS (STLS) to protect it");
  EXPECT_EQ(error.m_Kind, EMailErrorKind::Tls);
  // Only the first login reached the server.
  const std::string logins = server.LogLinesWith("Login: user=<ann>", 2);
  EXPECT_EQ(std::count(logins.begin(), logins.end(), '\n'), 1) << logins;
}

TEST_F(Pop3LoginTest, AServerCertificateFromAnUnknownCaIsRefused)
{
  const CTestCertificates& certs = CTestCertificates::Get();
  // The stranger certificate does not chain to the CA that MailServerTest trusts, so the handshake
  // must fail.
  CTestPop3Server server(certs.StrangerCert(), certs.StrangerKey());
  ASSERT_TRUE(server.Started());
  CMailError error;
  EXPECT_FALSE(Login(server, "right horse", error));
  EXPECT_EQ(error.m_Text.rfind("The certificate of localhost is not accepted", 0), 0u) << error.m_Text;
  EXPECT_EQ(error.m_Kind, EMailErrorKind::Tls);
  // No login line at all: the client stopped before sending the password.
  EXPECT_EQ(server.LogLinesWith("Login: user=<ann>", 1), "");
}

}
