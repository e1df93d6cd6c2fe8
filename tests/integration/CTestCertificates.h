#pragma once

#include <string>

// A test CA and server certificates made with openssl once per test program, in
// a temporary folder removed at exit:
//   CaFile()                     the test CA, which the tests add to the trusted ones
//   Localhost{Cert,Key}          for "localhost" and 127.0.0.1, from the test CA
//   WrongHost{Cert,Key}          for "wrong.example", from the test CA
//   Stranger{Cert,Key}           for "localhost", from a CA nobody trusts
class CTestCertificates
{
public:
  static const CTestCertificates& Get();

  std::string CaFile() const { return m_Dir + "/ca.pem"; }
  std::string LocalhostCert() const { return m_Dir + "/localhost.pem"; }
  std::string LocalhostKey() const { return m_Dir + "/localhost.key"; }
  std::string WrongHostCert() const { return m_Dir + "/wronghost.pem"; }
  std::string WrongHostKey() const { return m_Dir + "/wronghost.key"; }
  std::string StrangerCert() const { return m_Dir + "/stranger.pem"; }
  std::string StrangerKey() const { return m_Dir + "/stranger.key"; }
  bool Ok() const { return m_bOk; }

  ~CTestCertificates();

private:
  CTestCertificates();
  bool MakeCa(const std::string& name);
  bool MakeLeaf(const std::string& name, const std::string& ca, const std::string& subjectAltName);

  std::string m_Dir;
  bool m_bOk = false;
};
