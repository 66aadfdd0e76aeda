// Texts that must not reach a log in the clear (user ids, reply contents) are shown by their
// last four characters only, enough to tell two apart.
#pragma once

#include <string>

namespace Tarvo {

// "****" followed by the last four characters; a text of four or fewer characters is all
// stars; the empty text stays empty.
std::string MaskSecret(const std::string& text);

}  // namespace Tarvo
