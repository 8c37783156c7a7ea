// How the text screen meets the host: started and finished by startup, shown by the
// presenter. Internal to the DOS layer.
#pragma once

namespace dos {

// A full-screen program's screen: on a terminal output the terminal presenter takes
// the terminal (registered as a TerminalUser); elsewhere nothing is drawn until exit.
void screenStart();

// At exit: on a terminal the last screen stays visible and the terminal is given
// back with the cursor below it; elsewhere the screen dump is written to standard
// output (25 rows in UTF-8, trailing blanks and trailing empty rows dropped, LF ends).
void screenFinish();

// Redraws everything at the next present (after a child program or a resume).
void screenInvalidate();

}  // namespace dos
