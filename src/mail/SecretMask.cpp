#include "mail/SecretMask.h"

std::string MaskSecrets(std::string text, const std::vector<std::string>& secrets)
{
  const std::string mask = "********";
  for (const std::string& secret : secrets) {
    if (secret.empty())
      continue;
    // Searching goes on past the inserted mask, so a mask is never searched again, even when the
    // mask holds a secret.
    for (std::size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at + mask.size()))
      text.replace(at, secret.size(), mask);
  }
  return text;
}
