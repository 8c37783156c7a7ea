// Showing and hiding the mouse's text cursor, asking the driver only for a change.
#pragma once

#include <cstdint>

// 1 shows, 0 hides; other modes, or no mouse, do nothing.
void setMouseCursor(std::int16_t mode);
