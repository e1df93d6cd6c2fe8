#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "mail/CHtmlAttribute.h"

// A light reader of HTML start tags, enough to find the pictures a message refers to.
// Comments, declarations, end tags and the insides of script and style elements are
// passed over.
void ForEachHtmlAttribute(std::string_view html, const std::function<void(const CHtmlAttribute&)>& visit);

// An attribute whose value names a picture to show: the src of an img, and a
// background of any element.
bool IsPictureAttribute(const CHtmlAttribute& attribute);

// Every <meta> charset declaration of the HTML made to name label: a declaration of
// another charset than the part's label would make a reader decode the text wrongly.
// False, with out untouched, when the HTML declares no charset.
bool RewriteMetaCharset(std::string_view html, const std::string& label, std::string& out);

// The text with the character references of attribute values resolved (&amp;, &lt;,
// &gt;, &quot;, &apos;, &#NN; and &#xNN;); others stay as written.
std::string DecodeHtmlEntities(std::string_view text);

// %XX sequences of a URL as bytes.
std::string PercentDecode(std::string_view text);
