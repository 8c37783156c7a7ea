#include "dos/dialer.h"

#include <cstring>
#include <string>
#include <vector>

#include "dos/codepage_text.h"
#include "dos/environment.h"
#include "dos/host_program.h"
#include "dos/host_text.h"

namespace dos {

namespace {

// The program's own name may hold blanks: the whole value names it.
const char* dialerSetting() {
    const char* value = getEnvironmentValue("DOS_DIAL");
    return value && *value ? value : nullptr;
}

}  // namespace

bool dialerInstalled() { return dialerSetting() != nullptr; }

int dialNumber(const char* number) {
    const char* setting = dialerSetting();
    if (!setting || !number) return -1;
    // The program is a host name; the number is text, which goes out in UTF-8.
    std::vector<std::string> args{textToHost(setting), utf8OfCp437(number, std::strlen(number))};
    return runHostProgram(args, "");
}

}  // namespace dos
