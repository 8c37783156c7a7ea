// Whole texts between code page 437 and UTF-8, whatever the host's locale (for text
// whose form is fixed: a UTF-8 file, the printer's text). host_text.h converts what
// depends on the locale.
#pragma once

#include <cstddef>
#include <string>

namespace dos {

// CP437 text as the host takes it: the bytes above 127 become their UTF-8 characters;
// the control codes (line ends, form feeds, tabs) stay as they are.
std::string utf8OfCp437(const char* text, std::size_t length);

// UTF-8 text in code page 437: a character the code page lacks, and a byte that is no
// part of a UTF-8 character, becomes "?" and is counted in *unmapped (when not null).
// The control codes stay as they are.
std::string cp437OfUtf8(const char* text, std::size_t length, long* unmapped);


}  // namespace dos
