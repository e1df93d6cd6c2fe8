/*
 * Makes one set of test certificates per program, on the first call of Get, kept in a
 * function-local static. The constructor creates a temporary folder and uses openssl to make two
 * CAs and three server certificates signed by them. Ok() is false when any openssl run fails. The
 * static's destructor removes the folder at program exit.
 */
#include "CTestCertificates.h"

#include <filesystem>
#include <stdexcept>
#include <stdlib.h>

#include "CServerProcess.h"
#include "support/TestHome.h"

namespace {
const std::string OPENSSL = "/usr/bin/openssl";
}

const CTestCertificates& CTestCertificates::Get()
{
  // Built on the first call only; C++ makes this first construction safe against several threads
  // calling Get at once.
  static const CTestCertificates certificates;
  return certificates;
}

CTestCertificates::CTestCertificates()
{
  std::string pattern = (std::filesystem::temp_directory_path() / "rq-certs-XXXXXX").string();
  // mkdtemp rewrites the XXXXXX inside the string's own buffer, which becomes the folder's name.
  if (mkdtemp(pattern.data()) == nullptr)
    throw std::runtime_error("cannot make a temporary folder");
  m_Dir = pattern;
  // The servers may run as another user (dovecot drops its rights).
  std::filesystem::permissions(m_Dir, std::filesystem::perms(0755));
  // No system configuration: only the extensions given here go into the certificates.
  WriteTestFile(m_Dir + "/req.cnf", "[req]\ndistinguished_name = dn\n[dn]\n");
  // CAs come first because each leaf is signed with its CA's .pem and .key; && stops at the first
  // failed run.
  m_bOk = MakeCa("ca") && MakeCa("otherca") && MakeLeaf("localhost", "ca", "DNS:localhost,IP:127.0.0.1") &&
          MakeLeaf("wronghost", "ca", "DNS:wrong.example") && MakeLeaf("stranger", "otherca", "DNS:localhost,IP:127.0.0.1");
  // Server keys are made readable by other users for servers that drop their rights.
  for (const char* key : {"localhost.key", "wronghost.key", "stranger.key"})
    std::filesystem::permissions(m_Dir + "/" + key, std::filesystem::perms(0644));
}

CTestCertificates::~CTestCertificates()
{
  std::error_code ignored;
  std::filesystem::remove_all(m_Dir, ignored);
}

bool CTestCertificates::MakeCa(const std::string& name)
{
  // Self-signed, as -x509 is given without -CA; -nodes leaves the key unencrypted so that no
  // passphrase is needed, and the certificate is valid for 2 days.
  return RunProgram({OPENSSL, "req", "-config", m_Dir + "/req.cnf", "-x509", "-newkey", "ec", "-pkeyopt",
                     "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", m_Dir + "/" + name + ".key", "-out",
                     m_Dir + "/" + name + ".pem", "-subj", "/CN=Ravenquill test " + name, "-days", "2", "-addext",
                     "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign"}) == 0;
}

bool CTestCertificates::MakeLeaf(const std::string& name, const std::string& ca, const std::string& subjectAltName)
{
  // -CA and -CAkey make req sign with the named CA instead of self-signing, and CA:FALSE with
  // serverAuth limits the result to a server certificate.
  return RunProgram({OPENSSL, "req", "-config", m_Dir + "/req.cnf", "-x509", "-CA", m_Dir + "/" + ca + ".pem", "-CAkey",
                     m_Dir + "/" + ca + ".key", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                     "-keyout", m_Dir + "/" + name + ".key", "-out", m_Dir + "/" + name + ".pem", "-subj",
                     "/CN=" + name, "-days", "2", "-addext", "subjectAltName=" + subjectAltName, "-addext",
                     "basicConstraints=critical,CA:FALSE", "-addext", "extendedKeyUsage=serverAuth"}) == 0;
}
