// The printer device PRN. DOS_PRN names a host file that printed text is appended to,
// or, written "|program args", a host program started without a shell that reads the
// text on its standard input. The host gets the text in UTF-8.
#pragma once

#include <cstddef>

namespace dos {

// Whether DOS_PRN names a printer.
bool printerInstalled();

// Prints CP437 text (line ends as the program writes them). False when there is no
// printer, or when the text did not all reach it (a write fault, a program that could
// not start or that failed).
bool printText(const char* text, std::size_t length);

}  // namespace dos
