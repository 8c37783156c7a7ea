// Darkens the screen while the user is away, with a small clock that moves about.
#pragma once

// Returns once a key is waiting (it stays waiting) or the mouse is pressed or held,
// with the screen as it was; the window is then the whole screen and the caller puts
// back its own text state.
void blankScreen();
