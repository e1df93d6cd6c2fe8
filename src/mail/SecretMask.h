#pragma once

#include <string>
#include <vector>

// The text with every occurrence of each secret (a password and the forms in which
// it crosses the wire) replaced by asterisks: a server that echoes what it was sent
// must not put the password into a log or a status text.
std::string MaskSecrets(std::string text, const std::vector<std::string>& secrets);
