#pragma once

#include <string>
#include <string_view>

// The message as it goes after DATA: every line end CR LF (a lone CR or LF
// becomes one), a "." doubled at the start of a line so that no line of the
// message can end it early, and the closing "." line.
std::string EncodeSmtpData(std::string_view mime);

// The size of a message as the SIZE extension counts it (RFC 1870): its data as
// EncodeSmtpData gives it, without the doubled dots and the closing line.
std::size_t SmtpMessageSize(std::string_view data);

// An envelope address goes into a command line between "<" and ">": it must not
// be able to end that line or that bracket. True for an address that holds no
// control character, blank or angle bracket, and is not empty.
bool IsSafeEnvelopeAddress(std::string_view address);

// The header of a message: everything before its first empty line (the whole text
// when it has none).
std::string_view HeaderSection(std::string_view mime);
