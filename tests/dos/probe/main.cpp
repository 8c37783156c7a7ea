// dos_probe: a program on the DOS layer for the tests. It starts as its arguments say,
// reads keys and writes the codes it got, separated by blanks.
//
//   full       a full-screen program (else a console program)
//   alt        it draws on the terminal's alternate screen
//   mouse      it uses the mouse
//   break      the end of input is a control-break (else Esc)
//   ctrlc      Ctrl-C is a break (else the key 3)
//   nohandler  no break handler is set (a break then ends the program with status 1)
//   poll       waits with keyWaiting before each read, as INSTALL does
//   count=N    stops after N codes (else at "q", or at Esc)
//   paint      first draws with the console's screen operations: "YELLOW" in colour
//              14 on row 1, then "ROW3" and a direct "x" at column 1 of row 3, a row
//              of "=" on row 4 with "HERE" written over its columns 5 to 8
//   return     ends by returning from main instead of exitProgram
//   child=PATH the key "r" runs the program at the DOS path PATH
//   crash      the key "c" raises SIGSEGV, "a" aborts, "t" throws an exception that
//              nobody catches, "o" overflows the stack
//
// The break handler writes "BREAK" and ends with status 3.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "dos/breaks.h"
#include "dos/console.h"
#include "dos/keyboard.h"
#include "dos/process.h"
#include "dos/screen.h"
#include "dos/startup.h"

namespace {

bool fullScreen = false;

void show(const char* text) {
    if (fullScreen)
        dos::writeText(text);
    else
        dos::consoleWrite(text);
}

// Recurses until the stack runs out; the volatile frame keeps the compiler from
// turning the recursion into a loop.
__attribute__((noinline)) int overflowStack(int depth) {
    volatile char frame[512];
    frame[0] = static_cast<char>(depth);
    if (depth < 0) return 0;  // never: the depth only grows until the stack is gone
    return overflowStack(depth + 1) + frame[0];
}

void onBreak() {
    show("BREAK\r\n");
    dos::exitProgram(3);
}

}  // namespace

int main(int argc, char** argv) {
    dos::StartOptions options;
    bool handler = true;
    bool poll = false;
    bool crash = false;
    bool paint = false;
    bool returnFromMain = false;
    const char* child = nullptr;
    int count = -1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "full") == 0) options.kind = dos::ProgramKind::fullScreen;
        if (std::strcmp(argv[i], "alt") == 0) options.alternateScreen = true;
        if (std::strcmp(argv[i], "mouse") == 0) options.usesMouse = true;
        if (std::strcmp(argv[i], "break") == 0) options.endOfInput = dos::EndOfInput::controlBreak;
        if (std::strcmp(argv[i], "ctrlc") == 0) options.ctrlCIsBreak = true;
        if (std::strcmp(argv[i], "nohandler") == 0) handler = false;
        if (std::strcmp(argv[i], "poll") == 0) poll = true;
        if (std::strcmp(argv[i], "crash") == 0) crash = true;
        if (std::strcmp(argv[i], "paint") == 0) paint = true;
        if (std::strcmp(argv[i], "return") == 0) returnFromMain = true;
        if (std::strncmp(argv[i], "child=", 6) == 0) child = argv[i] + 6;
        if (std::strncmp(argv[i], "count=", 6) == 0) count = std::atoi(argv[i] + 6);
    }
    fullScreen = options.kind == dos::ProgramKind::fullScreen;
    dos::startDos(options);
    if (handler) dos::setBreakHandler(onBreak);
    if (paint && !fullScreen) {
        dos::consoleClearScreen();
        dos::consoleTextColor(14);
        dos::consoleWrite("YELLOW");
        dos::consoleTextColor(7);
        dos::consoleGotoXY(1, 3);
        dos::consoleWrite("ROW3");
        dos::consolePutDirect('x');
        dos::consoleGotoXY(1, 4);
        char rule[81];
        std::memset(rule, '=', 80);
        rule[80] = '\0';
        dos::consoleWrite(rule);  // a full row: the cursor waits at its end
        dos::consoleGotoXY(5, 4);
        dos::consoleWrite("HERE");
        dos::consoleGotoXY(1, 5);
    }
    show("READY\r\n");
    for (int got = 0; count < 0 || got < count; ++got) {
        if (poll)
            while (!dos::keyWaiting()) dos::waitForInput(200);
        int code = dos::readChar();
        char text[16];
        std::snprintf(text, sizeof text, "%d ", code);
        show(text);
        if (child && code == 'r') {
            int word = dos::runProgram(child);
            std::snprintf(text, sizeof text, "[%d] ", word);
            show(text);
        }
        if (crash && code == 'c') std::raise(SIGSEGV);
        if (crash && code == 'a') std::abort();
        if (crash && code == 't') throw std::runtime_error("probe");
        if (crash && code == 'o') std::_Exit(overflowStack(1) == 0 ? 0 : 1);
        if (count < 0 && (code == 'q' || code == 27)) break;
    }
    show("\r\nDONE\r\n");
    if (returnFromMain) return 0;
    dos::exitProgram(0);
}
