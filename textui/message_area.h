// The framed message area at the foot of the screen (columns 3-75, rows 19-23).
#pragma once

#include <cstdint>

// 0 opens the area (scheme 4, its window cleared and framed, the cursor where the
// message goes; the caller writes, then calls resetWindow); 1 first keeps the screen
// under it in messageSave; 2 puts that back. Other modes do nothing.
void messageArea(std::int16_t mode);
