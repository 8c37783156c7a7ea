#include "command/environment.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "command/output.h"

namespace command {

namespace {

struct EnvironmentEntry {
    char name[64];
    char value[512];
    bool removed;
};

constexpr int maxSetVariables = 32;
EnvironmentEntry setVariables[maxSetVariables];
int setVariableCount = 0;

// The standard library offers no walk over the whole environment, so SET lists the
// variables DOS programs here look at, and whatever SET itself was given.
constexpr const char* knownVariables[] = {"COMSPEC", "PATH", "PROMPT", "DOS_DRIVES"};

EnvironmentEntry* findSet(const char* name) {
    for (int i = 0; i < setVariableCount; ++i) {
        if (std::strcmp(setVariables[i].name, name) == 0) {
            return &setVariables[i];
        }
    }
    return nullptr;
}

}  // namespace

const char* environmentValue(const char* name) {
    if (const EnvironmentEntry* entry = findSet(name)) {
        return entry->removed ? nullptr : entry->value;
    }
    return std::getenv(name);
}

bool setEnvironment(const char* assignment) {
    const char* equals = std::strchr(assignment, '=');
    if (equals == nullptr || equals == assignment) {
        return false;
    }
    char name[64];
    std::size_t nameLength = static_cast<std::size_t>(equals - assignment);
    if (nameLength >= sizeof name) {
        return false;
    }
    std::snprintf(name, sizeof name, "%.*s", static_cast<int>(nameLength), assignment);
    for (char* c = name; *c != '\0'; ++c) {
        *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
    }
    EnvironmentEntry* entry = findSet(name);
    if (entry == nullptr) {
        if (setVariableCount >= maxSetVariables) {
            return false;
        }
        entry = &setVariables[setVariableCount++];
        std::snprintf(entry->name, sizeof entry->name, "%s", name);
    }
    std::snprintf(entry->value, sizeof entry->value, "%s", equals + 1);
    entry->removed = entry->value[0] == '\0';
    return true;
}

void listEnvironment() {
    for (const char* name : knownVariables) {
        if (findSet(name) != nullptr) {
            continue;
        }
        if (const char* value = std::getenv(name)) {
            sayf("%s=%s\r\n", name, value);
        }
    }
    for (int i = 0; i < setVariableCount; ++i) {
        if (!setVariables[i].removed) {
            sayf("%s=%s\r\n", setVariables[i].name, setVariables[i].value);
        }
    }
}

}  // namespace command
