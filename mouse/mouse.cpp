// The selector's mouse driver calls over the one shared register block.
#include "mouse/mouse.h"

#include <cstdint>

// Both input and output of each call, so a result lasts only until the next call. Registers that a
// function does not load keep what an earlier call left in them.
dos::MouseRegisters mouseRegisters;

namespace {

// Callers use signed numbers and the registers are unsigned; in and out convert between them with
// the bits unchanged, so -1 goes in as 0xFFFF and comes back as -1.
std::uint16_t in(std::int16_t value) { return static_cast<std::uint16_t>(value); }

std::int16_t out(std::uint16_t value) { return static_cast<std::int16_t>(value); }

// A far address as segment and offset. The emulated driver never follows one (it
// draws no graphics cursor and calls no handler), so the address is handed over only
// in the form a DOS driver receives it.
void loadAddress(std::uintptr_t bits) {
    // The upper half goes to es and the lower to dx: 0x12345678 gives 0x1234 and 0x5678. Address
    // bits above the lowest 32 are dropped.
    mouseRegisters.es = static_cast<std::uint16_t>(bits >> 16);
    mouseRegisters.dx = static_cast<std::uint16_t>(bits);
}

// Other inputs must be loaded before this, since the driver is called at once. ax then holds the
// function's result, where it has one, and no longer its number.
void callFunction(std::uint16_t function) {
    mouseRegisters.ax = function;
    mouseCall();
}

}  // namespace

const std::uint16_t mousePointingHand[32] = {
    // screen mask
    0xE1FF, 0xE1FF, 0xE1FF, 0xE1FF, 0xE1FF, 0x0000, 0x0000, 0x0000,
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,
    // cursor mask
    0x1E00, 0x1200, 0x1200, 0x1200, 0x1200, 0x13FF, 0x1249, 0x1249,
    0xF249, 0x9001, 0x9001, 0x9001, 0x8001, 0x8001, 0x8001, 0xFFFF,
};

void mouseCall() { dos::mouseInterrupt(mouseRegisters); }

// By the interrupt 33h convention a status of 0 means that no driver is present; an installed one
// gives 0xFFFF, which arrives here as -1.
void mouseReset(std::int16_t* status, std::int16_t* buttons) {
    callFunction(0);
    *status = out(mouseRegisters.ax);
    *buttons = out(mouseRegisters.bx);
}

void mouseShow() { callFunction(1); }

void mouseHide() { callFunction(2); }

void mouseStatus(std::int16_t* x, std::int16_t* y, std::int16_t* buttons) {
    callFunction(3);
    *x = out(mouseRegisters.cx);
    *y = out(mouseRegisters.dx);
    *buttons = out(mouseRegisters.bx);
}

void mouseSetPos(std::int16_t x, std::int16_t y) {
    mouseRegisters.cx = in(x);
    mouseRegisters.dx = in(y);
    callFunction(4);
}

// bx carries the button in and the count out, so the button has to be loaded anew for every call.
void mousePress(std::int16_t button, std::int16_t* status, std::int16_t* count, std::int16_t* x, std::int16_t* y) {
    mouseRegisters.bx = in(button);
    callFunction(5);
    *status = out(mouseRegisters.ax);
    *count = out(mouseRegisters.bx);
    *x = out(mouseRegisters.cx);
    *y = out(mouseRegisters.dx);
}

// Uses the registers as mousePress does; only the function number differs.
void mouseRelease(std::int16_t button, std::int16_t* status, std::int16_t* count, std::int16_t* x, std::int16_t* y) {
    mouseRegisters.bx = in(button);
    callFunction(6);
    *status = out(mouseRegisters.ax);
    *count = out(mouseRegisters.bx);
    *x = out(mouseRegisters.cx);
    *y = out(mouseRegisters.dx);
}

void mouseXRange(std::int16_t min, std::int16_t max) {
    mouseRegisters.cx = in(min);
    mouseRegisters.dx = in(max);
    callFunction(7);
}

void mouseYRange(std::int16_t min, std::int16_t max) {
    mouseRegisters.cx = in(min);
    mouseRegisters.dx = in(max);
    callFunction(8);
}

// loadAddress fills dx as well as es, which is why the hot spot travels in bx and cx.
void mouseGraphCursor(std::int16_t hotX, std::int16_t hotY, const std::uint16_t* masks) {
    mouseRegisters.bx = in(hotX);
    mouseRegisters.cx = in(hotY);
    loadAddress(reinterpret_cast<std::uintptr_t>(masks));
    callFunction(9);
}

void mouseTextCursor(std::int16_t type, std::int16_t screenMask, std::int16_t cursorMask) {
    mouseRegisters.bx = in(type);
    mouseRegisters.cx = in(screenMask);
    mouseRegisters.dx = in(cursorMask);
    callFunction(10);
}

void mouseMotion(std::int16_t* horizontal, std::int16_t* vertical) {
    callFunction(11);
    *horizontal = out(mouseRegisters.cx);
    *vertical = out(mouseRegisters.dx);
}

// The handler's address takes the same es and dx path as the cursor masks, leaving cx for the call
// mask.
void mouseHandler(std::int16_t callMask, void (*handler)()) {
    mouseRegisters.cx = in(callMask);
    loadAddress(reinterpret_cast<std::uintptr_t>(handler));
    callFunction(12);
}

void mousePenOn() { callFunction(13); }

void mousePenOff() { callFunction(14); }

void mouseRatio(std::int16_t horizontal, std::int16_t vertical) {
    mouseRegisters.cx = in(horizontal);
    mouseRegisters.dx = in(vertical);
    callFunction(15);
}

// The parameters name the row before the column, but the driver takes columns in cx and si and
// rows in dx and di, hence the crossed loading.
void mouseExclude(std::int16_t top, std::int16_t left, std::int16_t bottom, std::int16_t right) {
    mouseRegisters.dx = in(top);
    mouseRegisters.cx = in(left);
    mouseRegisters.di = in(bottom);
    mouseRegisters.si = in(right);
    callFunction(16);
}

// The shape is set before the cursor is shown, so the previous shape does not appear first. The
// hot spot 0, 0 is the top left corner of the 16 by 16 picture.
void mouseHandCursor() {
    mouseGraphCursor(0, 0, mousePointingHand);
    mouseShow();
}
