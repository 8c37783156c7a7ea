// Program start and end: drives, keyboard, screen, and the handlers that give the
// terminal back however the program ends.

#include "dos/startup.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "dos/drives.h"
#include "dos/host_text.h"
#include "dos/keyboard.h"
#include "dos/mouse_host.h"
#include "dos/screen_host.h"
#include "dos/terminal.h"

namespace dos {

namespace {

bool started = false;
bool finished = false;
bool fullScreen = false;

void finishDos() {
    if (finished) return;
    finished = true;
    terminalMarkExiting();
    if (fullScreen) screenFinish();
    terminalRestore();
}

void finishAtExit() { finishDos(); }

[[noreturn]] void onTerminate() {
    terminalRestore();
    std::abort();
}

std::string trimmed(const std::string& text) {
    std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// The map was refused: names the entry that is refused on its own, or the whole
// map when only the entries together are wrong (a letter given twice).
[[noreturn]] void reportBadDrives(const char* driveMap) {
    std::string text = driveMap ? driveMap : "";
    std::string bad;
    std::size_t at = 0;
    while (bad.empty() && at <= text.size()) {
        std::size_t end = text.find(';', at);
        if (end == std::string::npos) end = text.size();
        std::string entry = trimmed(text.substr(at, end - at));
        if (!entry.empty() && !initDrives(entry.c_str(), "/")) bad = entry;
        at = end + 1;
    }
    if (bad.empty())
        std::fprintf(stderr, "DOS_DRIVES: cannot use \"%s\"\n", text.c_str());
    else
        std::fprintf(stderr, "DOS_DRIVES: bad entry \"%s\" (expected LETTER=/host/dir[,free=BYTES])\n",
                     bad.c_str());
    std::exit(1);
}

}  // namespace

void startDos(const StartOptions& options, int argc, char** argv) {
    if (started) return;
    started = true;
    argumentsFromHost(argc, argv);
    fullScreen = options.kind == ProgramKind::fullScreen;
    terminalGuardStandardFiles();

    const char* driveMap = std::getenv("DOS_DRIVES");
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd)) cwd[0] = '\0';
    if (!initDrives(driveMap, cwd[0] ? cwd : nullptr)) reportBadDrives(driveMap);

    screenTakeInheritedAlternate();
    keyboardSetup(options);
    terminalInstallSignals(options.ctrlCIsBreak);
    std::atexit(finishAtExit);
    std::set_terminate(onTerminate);
    if (inputIsTerminal()) terminalEnterRaw();
    if (fullScreen) screenStart(options.alternateScreen);
    if (options.usesMouse) mouseStart();
}

void exitProgram(int status) {
    finishDos();
    std::exit(status);
}

}  // namespace dos
