// The mouse driver's interrupt 33h, emulated over xterm mouse reporting.
#pragma once

#include <cstdint>

namespace dos {

struct MouseRegisters {
    std::uint16_t ax, bx, cx, dx, si, di, cflag, flags;
    std::uint16_t es, cs, ss, ds;
};

// Issues interrupt 33h: the function number in AX, results in the block. A driver is
// present only when standard input and output are a terminal and DOS_MOUSE is not
// "off"; otherwise reset (function 0) reports AX = 0 and the other functions do nothing.
void mouseInterrupt(MouseRegisters& regs);

// What the terminal (or a test) reports: button 0 left, 1 right, 2 middle; position
// in character cells, counted from 0.
void mouseReportMotion(int column, int row);
void mouseReportButton(int button, bool pressed, int column, int row);

// Test hook: a driver is present (true) or absent, whatever the terminal.
void mouseForceDriver(bool present);

}  // namespace dos
