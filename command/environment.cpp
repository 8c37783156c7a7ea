#include "command/environment.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "command/output.h"
#include "dos/environment.h"

namespace command {

namespace {

constexpr std::size_t nameSize = 128;

}  // namespace

const char* environmentValue(const char* name) { return dos::getEnvironmentValue(name); }

bool setEnvironment(const char* assignment) {
    const char* equals = std::strchr(assignment, '=');
    if (equals == nullptr || equals == assignment) {
        return false;
    }
    std::size_t nameLength = static_cast<std::size_t>(equals - assignment);
    if (nameLength >= nameSize) {
        return false;
    }
    char name[nameSize];
    std::snprintf(name, sizeof name, "%.*s", static_cast<int>(nameLength), assignment);
    for (char* c = name; *c != '\0'; ++c) {
        *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
    }
    const char* value = equals + 1;
    if (value[0] == '\0') {
        return dos::unsetEnvironmentValue(name) == 0;
    }
    return dos::setEnvironmentValue(name, value) == 0;
}

void listEnvironment() {
    int count = dos::environmentCount();
    for (int i = 0; i < count; ++i) {
        sayf("%s\r\n", dos::environmentEntry(i));
    }
}

}  // namespace command
