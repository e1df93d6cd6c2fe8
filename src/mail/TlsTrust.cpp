/*
 * Keeps one set of credentials for the whole process in a function-local static, built on first
 * use by GetTlsCredentials from the system's CAs and the extra CA file. SetExtraCaFile records a
 * new path and drops the built credentials, so the next call builds them again with the new file.
 * The static's destructor frees them at exit.
 */
#include "mail/TlsTrust.h"

#include <gnutls/gnutls.h>
#include <gnutls/x509.h>

#include "mail/CMailFailure.h"

namespace {

struct CTrust
{
  std::string m_ExtraCaFile;
  gnutls_certificate_credentials_t m_Credentials = nullptr;
  ~CTrust() { Drop(); }
  // Resetting to null lets Drop run again, as the destructor does after SetExtraCaFile, without
  // freeing twice.
  void Drop()
  {
    if (m_Credentials != nullptr)
      gnutls_certificate_free_credentials(m_Credentials);
    m_Credentials = nullptr;
  }
};

CTrust& Trust()
{
  static CTrust trust;
  return trust;
}

}

void SetExtraCaFile(const std::string& path)
{
  CTrust& trust = Trust();
  trust.m_ExtraCaFile = path;
  trust.Drop();
}

gnutls_certificate_credentials_t GetTlsCredentials()
{
  CTrust& trust = Trust();
  if (trust.m_Credentials != nullptr)
    return trust.m_Credentials;
  gnutls_certificate_credentials_t credentials = nullptr;
  if (gnutls_certificate_allocate_credentials(&credentials) < 0)
    throw CMailFailure(EMailErrorKind::Tls, "TLS cannot be set up (out of memory)");
  // The call returns the number of CAs it loaded. None loaded is accepted when an extra CA file is
  // set, since that file may hold all the trust needed.
  if (gnutls_certificate_set_x509_system_trust(credentials) <= 0) {
    // With no trusted CA every certificate fails; say why instead.
    if (trust.m_ExtraCaFile.empty()) {
      gnutls_certificate_free_credentials(credentials);
      throw CMailFailure(EMailErrorKind::Tls, "The system's certificate authorities (/etc/ssl/certs) cannot be read");
    }
  }
  if (!trust.m_ExtraCaFile.empty() &&
      gnutls_certificate_set_x509_trust_file(credentials, trust.m_ExtraCaFile.c_str(), GNUTLS_X509_FMT_PEM) <= 0) {
    // The credentials are freed before each throw, so nothing half-built is cached and the next
    // call tries again.
    gnutls_certificate_free_credentials(credentials);
    throw CMailFailure(EMailErrorKind::Tls, "The certificate authority file " + trust.m_ExtraCaFile + " cannot be read");
  }
  trust.m_Credentials = credentials;
  return credentials;
}
