// Program start and end on the DOS layer.
#pragma once

namespace dos {

// How a program uses the console. A console program (INSTALL, COMMAND) writes to
// standard output as it stands; a full-screen program (QUILD, GLIMPSER) draws on the
// virtual text screen, which is shown on the terminal or dumped as text at exit.
enum class ProgramKind { console, fullScreen };

// What the program receives when standard input has ended: INSTALL takes it as
// Ctrl-Break, QUILD and GLIMPSER as Esc (at every later read as well).
enum class EndOfInput { controlBreak, escape };

struct StartOptions {
    ProgramKind kind = ProgramKind::console;
    EndOfInput endOfInput = EndOfInput::escape;
    // true: Ctrl-C (and Ctrl-Break) reach the break handler of breaks.h;
    // false: Ctrl-C is the ordinary key code 3.
    bool ctrlCIsBreak = false;
    // A full-screen program whose screen is not its result (the selector and the menu
    // programs it starts) draws on the terminal's alternate screen, so the user's own
    // screen comes back when it ends; the others (GLIMPSER) leave their last screen.
    bool alternateScreen = false;
    // The program uses the mouse: only then is there a mouse driver and is the
    // terminal's mouse reporting turned on (which takes selecting text from the user).
    bool usesMouse = false;
    // true: Ctrl-Z on a terminal is the key code 26, DOS's end-of-file character (the
    // command interpreter); false: it suspends the program, as the shell's Ctrl-Z does.
    bool ctrlZIsEndOfFile = false;
};

// Sets up the drives from DOS_DRIVES and the host's current directory, the keyboard,
// the screen and the handlers that give the terminal back on every exit, signal and
// crash, and turns main's arguments into code page 437 in place (host_text.h). Call
// once, first thing in main, with main's argc and argv.
void startDos(const StartOptions& options, int argc = 0, char** argv = nullptr);

// Ends the program with the exit status; the terminal is given back first (and the
// screen dump written, for a full-screen program whose output is not a terminal).
[[noreturn]] void exitProgram(int status);

}  // namespace dos
