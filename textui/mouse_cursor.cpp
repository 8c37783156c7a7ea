/*
 * Tracks visibility in mouseCursorShown because the driver counts hide calls: two hides would need
 * two shows.
 */
#include "textui/mouse_cursor.h"

#include "mouse/mouse.h"
#include "textui/toolkit_state.h"

void setMouseCursor(std::int16_t mode) {
    if (mousePresent == 0) return;
    if (mode == 1 && mouseCursorShown != 1) {
        mouseShow();
        mouseCursorShown = 1;
    } else if (mode == 0 && mouseCursorShown != 0) {
        mouseHide();
        mouseCursorShown = 0;
    }
}
