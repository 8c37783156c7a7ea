// Frames of single or double lines.
#pragma once

#include <cstdint>

// A frame whose top-left corner is at (column, row) of the current window, with
// innerWidth cells between its sides and its bottom line height rows further down;
// the inside is left alone. Current colours. Single lines when doubleLine is 0.
void drawBox(std::int16_t column, std::int16_t row, std::int16_t innerWidth, std::int16_t height,
             std::int16_t doubleLine);
