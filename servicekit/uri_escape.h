// Percent-encoding of a URI's data parts as RFC 3986 defines it: everything outside the
// unreserved set (letters, digits, "-", ".", "_", "~") becomes "%XX" of its UTF-8 bytes, so a
// blank is "%20" (never "+", which a mail client would show as a plus sign).
#pragma once

#include <string>
#include <string_view>

namespace Tarvo {

std::string EscapeDataString(std::string_view text);

}  // namespace Tarvo
