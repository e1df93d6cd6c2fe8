#pragma once

#include <string>

typedef struct gnutls_certificate_credentials_st* gnutls_certificate_credentials_t;

// The certificates a server's certificate is checked against: the system's CA
// store, plus one extra CA file when one is set (the tests' own CA). The
// credentials are made once and shared by every connection of the process.
gnutls_certificate_credentials_t GetTlsCredentials();

// Adds the CAs of a PEM file to the trusted ones; an empty path removes them.
void SetExtraCaFile(const std::string& path);
