#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "mail/CMailAddress.h"

// Reads a comma-separated list of mailboxes ("bob@example.com", "Ann Lee
// <ann@example.com>", "\"Lee, Ann\" <ann@example.com>", comments). ";" also
// separates. Entries that hold no usable address are left out and named in refused;
// blank entries are simply skipped. An international domain name is given in its
// ASCII form. keepHeaderText keeps each entry's text as it stood (a header of a
// parsed message, already in header form).
std::vector<CMailAddress> ParseAddressList(std::string_view text, std::vector<std::string>* refused,
                                           bool keepHeaderText = false);

// An address that can go into a header and an SMTP command, in the mailbox form of
// RFC 5321: a local part of dot-separated atoms (UTF-8 allowed; no quoted form),
// "@", and a domain of labels (letters, digits, inner hyphens, or an international
// name); at most 64 bytes before the "@" and 254 in all.
bool IsUsableAddress(std::string_view address);

// The mailbox as header text: "address", or "name <address>" with the name encoded
// as a phrase.
std::string FormatMailbox(const CMailAddress& mailbox, const std::string& charset);

// "a, b, c" of the mailboxes.
std::string FormatMailboxList(const std::vector<CMailAddress>& mailboxes, const std::string& charset);
