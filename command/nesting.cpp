/*
 * Keeps one count of nested levels for the process and passes it to child interpreters through an
 * environment variable. A child reads it at start and counts on from there.
 */
#include "command/nesting.h"

#include <cstdio>
#include <cstdlib>

#include "command/messages.h"
#include "command/output.h"
#include "dos/environment.h"

namespace command {

namespace {

constexpr char nestingVariable[] = "QUILD_COMMAND_NESTING";
int level = 0;

}  // namespace

bool enterNesting() {
    // Tested before counting, so a refused level must not be left again.
    if (level >= maxNesting) {
        say(messages::nestedTooDeeply);
        return false;
    }
    ++level;
    return true;
}

void leaveNesting() {
    if (level > 0) --level;
}

void takeInheritedNesting() {
    const char* inherited = dos::getEnvironmentValue(nestingVariable);
    if (inherited != nullptr) {
        long value = std::strtol(inherited, nullptr, 10);
        // Held to 0 through 32: "-5" gives 0, "40" gives 32, and text without a number gives 0.
        level = value < 0 ? 0 : value > maxNesting ? maxNesting : static_cast<int>(value);
        dos::unsetEnvironmentValue(nestingVariable);
    }
}

NestingForChild::NestingForChild() {
    char value[16];
    // the child interpreter is a level of its own
    std::snprintf(value, sizeof value, "%d", level + 1);
    dos::setEnvironmentValue(nestingVariable, value);
}

NestingForChild::~NestingForChild() { dos::unsetEnvironmentValue(nestingVariable); }

}  // namespace command
