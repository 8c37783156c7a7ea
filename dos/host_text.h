// Text that crosses between the host and the programs. The programs speak code page 437;
// the host speaks its locale's character set. Where that is UTF-8, arguments,
// environment values and file names are converted on the way in and on the way out;
// in any other locale (or none) their bytes pass as they are, as code page 437 already.
#pragma once

#include <string>

namespace dos {

// Whether the host's locale is UTF-8: the first of LC_ALL, LC_CTYPE and LANG that is
// set and not empty names it, as the C library takes them ("C.UTF-8", "de_DE.utf8").
// Read once.
bool hostSpeaksUtf8();

// Test hook: the locale decided again from the environment as it is now.
void rereadHostLocale();

// Host text (an argument, an environment entry) as code page 437: each UTF-8 character
// becomes the byte that shows it, "?" when the code page has none; bytes that are not
// UTF-8 are kept as they stand, taken as code page 437 already. Never longer than the
// host text. Unchanged when the host is not UTF-8.
std::string textFromHost(const char* hostText);

// Code page 437 text in the host's form: each byte above 127 as the UTF-8 character it
// shows, the others as they are. Turned back by textFromHost byte for byte.
// Unchanged when the host is not UTF-8.
std::string textToHost(const char* dosText);

// A program's arguments converted in place by textFromHost (the result never needs
// more room than the host's text had). startDos does it; a program that must read its
// arguments before it starts the layer calls this first. Only the first call converts:
// text in code page 437 taken for UTF-8 once more would change.
void argumentsFromHost(int argc, char** argv);

}  // namespace dos
