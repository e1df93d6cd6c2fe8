#pragma once

#include <string>
#include <string_view>

// Header texts: a value can never add a header line, names are checked, and text
// that is not plain ASCII goes out as RFC 2047 encoded words.

// CR, LF and the other control characters (tab excepted) become blanks: a value from
// a mailing list can never start a header line of its own.
std::string BlankControls(std::string_view text);

// A field name: printable ASCII without ":" and without blanks, not empty.
bool IsValidHeaderName(std::string_view name);


// An unstructured value (a subject, a user header): as it is when it is plain ASCII
// that no reader could take for encoded words, else encoded words in charset (or
// UTF-8 when charset cannot hold the text). nameLength: the length of the field name,
// so that the first encoded word fits the first line.
std::string EncodeUnstructured(std::string_view utf8, const std::string& charset, std::size_t nameLength);

// A display name: an atom sequence, a quoted string, or encoded words.
std::string EncodePhrase(std::string_view utf8, const std::string& charset);

// A parameter "; name=value" for Content-Type or Content-Disposition: a quoted string
// when the value is ASCII, else the RFC 2231 form with UTF-8. A parameter too long
// for its line goes in RFC 2231 sections, each on a folded line of its own.
std::string FormatParameter(std::string_view name, std::string_view utf8);

// The value folded at blanks so that the lines of "Name: value" stay within 78
// characters (76 when they hold encoded words) where the value allows it; the
// first word goes to a line of its own when it does not fit after a long name. A
// fold goes before a run of blanks, never inside it, so no line holds blanks only.
// Unfolding only drops the CR LF pairs, so the text stays the same.
std::string FoldHeaderValue(std::string_view name, std::string_view value);
