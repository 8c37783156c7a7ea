// The selector's calls on the mouse driver: each loads the driver function number and
// its inputs into the one register block, issues interrupt 33h and copies the outputs
// back. No checks and no state beyond the register block: callers test for a driver
// with mouseReset first.
#pragma once

#include <cstdint>

#include "dos/mouse_driver.h"

extern dos::MouseRegisters mouseRegisters;

void mouseCall();

void mouseReset(std::int16_t* status, std::int16_t* buttons);
void mouseShow();
void mouseHide();
void mouseStatus(std::int16_t* x, std::int16_t* y, std::int16_t* buttons);
void mouseSetPos(std::int16_t x, std::int16_t y);
void mousePress(std::int16_t button, std::int16_t* status, std::int16_t* count, std::int16_t* x, std::int16_t* y);
void mouseRelease(std::int16_t button, std::int16_t* status, std::int16_t* count, std::int16_t* x, std::int16_t* y);
void mouseXRange(std::int16_t min, std::int16_t max);
void mouseYRange(std::int16_t min, std::int16_t max);
void mouseGraphCursor(std::int16_t hotX, std::int16_t hotY, const std::uint16_t* masks);
void mouseTextCursor(std::int16_t type, std::int16_t screenMask, std::int16_t cursorMask);
void mouseMotion(std::int16_t* horizontal, std::int16_t* vertical);
void mouseHandler(std::int16_t callMask, void (*handler)());
void mousePenOn();
void mousePenOff();
void mouseRatio(std::int16_t horizontal, std::int16_t vertical);
void mouseExclude(std::int16_t top, std::int16_t left, std::int16_t bottom, std::int16_t right);
void mouseHandCursor();

// The pointing-hand graphics cursor that mouseHandCursor hands over: the 16-word screen
// mask, then the 16-word cursor mask, one word a row of 16 pixels, top row first.
extern const std::uint16_t mousePointingHand[32];
