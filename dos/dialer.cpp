#include "dos/dialer.h"

#include <cstring>
#include <string>
#include <vector>

#include "dos/codepage_text.h"
#include "dos/environment.h"
#include "dos/host_program.h"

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
    // The program as the host's environment names it; the number is text, in UTF-8.
    std::vector<std::string> args{hostEnvironmentValue("DOS_DIAL"), utf8OfCp437(number, std::strlen(number))};
    return runHostProgram(args, "");
}

}  // namespace dos
