#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "mail/CHtmlAttribute.h"

// A light reader of HTML start tags, enough to find the pictures a message refers to.
// Comments, declarations, end tags and the insides of script and style elements are
// passed over.
void ForEachHtmlAttribute(std::string_view html, const std::function<void(const CHtmlAttribute&)>& visit);

// The text with the character references of attribute values resolved (&amp;, &lt;,
// &gt;, &quot;, &apos;, &#NN; and &#xNN;); others stay as written.
std::string DecodeHtmlEntities(std::string_view text);

// %XX sequences of a URL as bytes.
std::string PercentDecode(std::string_view text);
