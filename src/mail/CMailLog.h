#pragma once

#include <string>
#include <vector>

// The log of the last call of a mail component, for a person tracing a server
// conversation: a line naming the call, a few lines of detail and the errors, each
// as "<error>...</error>", its text inside "<![CDATA[" and "]]>" when it holds
// markup characters. Nothing reads a result from it: a failure comes back as a
// CMailError value. It never holds a password.
class CMailLog
{
public:
  // Starts the log of a new call.
  void Begin(const std::string& call);
  void Info(const std::string& text);
  void Error(const std::string& text);

  // Texts that must never reach the log (a password and the forms in which it
  // crosses the wire); every occurrence is masked.
  void SetSecrets(std::vector<std::string> secrets) { m_Secrets = std::move(secrets); }
  const std::vector<std::string>& Secrets() const { return m_Secrets; }

  const std::string& Text() const { return m_Text; }

private:
  std::string Clean(const std::string& text) const;

  std::string m_Text;
  std::vector<std::string> m_Secrets;
};
