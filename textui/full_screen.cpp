/*
 * Sets up the mouse and the text window for a full-screen program and hands the screen back at the
 * end. Results go into the toolkit's shared state. quitScreen works from the snapshot in
 * homeWindow, so takeHomeWindow has to run before it.
 */
#include "textui/full_screen.h"

#include <cstdint>
#include <new>

#include "dos/screen.h"
#include "mouse/mouse.h"
#include "textui/setup_record.h"
#include "textui/toolkit_state.h"

unsigned char mouseCursorCharacter() {
    // The record holds signed bytes; the cast brings codes above 127 back, so a stored -37 becomes
    // 219.
    auto cursor = static_cast<unsigned char>(setupByte(mouseCursorByte));
    return cursor == 0 ? invertingMouseCursor : cursor;
}

void defineMouseCursor(unsigned char character) {
    // The driver ANDs the cell with the first mask and XORs it with the second: 0x7000 keeps just
    // the background colour, then 0x0F00 + character puts in bright white and the character.
    if (character == invertingMouseCursor)
        mouseTextCursor(0, 0x77FF, 0x7F00);
    else
        mouseTextCursor(0, 0x7000, static_cast<std::int16_t>(0x0F00 + character));
}

void setUpMouse(unsigned char cursorCharacter) {
    mousePresent = 0;
    std::int16_t status = 0;
    std::int16_t buttons = 0;
    mouseReset(&status, &buttons);
    if (status != -1) return;
    mousePresent = 1;
    mouseSetPos(0, 0);
    mouseRatio(8, 24);
    mouseCursorShown = 0;
    defineMouseCursor(cursorCharacter);
}

void takeHomeWindow() {
    dos::setWindow(1, 2, dos::screenColumns, dos::screenRows);
    // The snapshot must follow setWindow, because it records the window in force.
    homeWindow = saveTextState();
    if (messageSave == nullptr) messageSave = new (std::nothrow) unsigned char[messageSaveSize];
}

void takeClockColours() {
    bool colour = colourDisplay != 0;
    screenForeground = setupByte(colour ? 3 : 1);
    screenBackground = setupByte(colour ? 4 : 2);
}

void quitScreen() {
    // The home window starts one row down, so top - 1 takes the title row back in.
    dos::setWindow(homeWindow.left, homeWindow.top - 1, homeWindow.right, homeWindow.bottom);
    dos::setTextMode(homeWindow.mode);
    dos::clearWindow();
}
