#pragma once

#include <string>
#include <string_view>

// A server's words as they may be shown and stored: its reply goes into the
// status line, the terminal, the status and sent-items files and the windows,
// where an escape sequence would act (retitle or recolour a terminal) and a NUL
// would cut the text. Every control character (C0, DEL, C1) and every byte that is
// not part of valid UTF-8 becomes U+FFFD; all other text is kept as it is.
std::string PrintableText(std::string_view text);
