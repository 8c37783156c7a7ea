// Reading a captured terminal screen by cells: the text a row holds from a column, and
// waiting for a text to show at a place.
#pragma once

#include <string>
#include <vector>

#include "tests/support/tmux.h"

namespace testing_support {

// The captured screen (UTF-8, one line a row) as rows of code points, so that columns
// count cells.
std::vector<std::u32string> screenRows(const std::string& captured);

// The text at a screen cell (column and row from 1), blanks past the line's end.
std::string textAt(const std::string& captured, int column, int row, int length);

// Waits until the screen shows the text at the cell; the last capture either way.
std::string waitForAt(TmuxSession& session, int column, int row, const std::string& text);

}  // namespace testing_support
