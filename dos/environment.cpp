// The table is a list of "NAME=VALUE" strings in the order the host gave them, so a
// child receives them as it would have from the host, with SET's changes applied.
// Each entry is kept twice: in code page 437 for the programs and in the host's form
// for the children. An entry the programs left alone goes to a child with the very
// bytes the host gave, even where the code page had no form for some of them.
#include "dos/environment.h"

#include <cstring>
#include <string>
#include <vector>

#include "dos/host_text.h"

extern char** environ;

namespace dos {

namespace {

struct EnvironmentTable {
    bool loaded = false;
    std::vector<std::string> entries;      // code page 437
    std::vector<std::string> hostEntries;  // the same, as the host has them
    std::size_t bytes = 0;     // entries with their NULs, as a DOS environment block counts
    std::size_t limit = 0;
};

EnvironmentTable table;

void load() {
    table.entries.clear();
    table.hostEntries.clear();
    table.bytes = 0;
    for (char** at = environ; at && *at; ++at) {
        table.hostEntries.emplace_back(*at);
        table.entries.push_back(textFromHost(*at));
        table.bytes += table.entries.back().size() + 1;
    }
    table.limit = table.bytes + environmentRoomBytes;
    table.loaded = true;
}

EnvironmentTable& loadedTable() {
    if (!table.loaded) load();
    return table;
}

bool usableName(const char* name) { return name && *name && !std::strchr(name, '='); }

// The entry of that name, or -1.
int find(const char* name) {
    std::size_t length = std::strlen(name);
    EnvironmentTable& t = loadedTable();
    for (std::size_t i = 0; i < t.entries.size(); ++i) {
        const std::string& entry = t.entries[i];
        if (entry.size() > length && entry.compare(0, length, name) == 0 && entry[length] == '=')
            return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

const char* getEnvironmentValue(const char* name) {
    if (!usableName(name)) return nullptr;
    int at = find(name);
    return at < 0 ? nullptr : table.entries[at].c_str() + std::strlen(name) + 1;
}

int setEnvironmentValue(const char* name, const char* value) {
    if (!usableName(name) || !value) return -1;
    EnvironmentTable& t = loadedTable();
    std::string entry = std::string(name) + "=" + value;
    int at = find(name);
    std::size_t oldBytes = at < 0 ? 0 : t.entries[at].size() + 1;
    std::size_t newBytes = t.bytes - oldBytes + entry.size() + 1;
    if (newBytes > t.limit && newBytes > t.bytes) return -1;
    std::string hostEntry = textToHost(entry.c_str());
    if (at < 0) {
        t.entries.push_back(std::move(entry));
        t.hostEntries.push_back(std::move(hostEntry));
    } else {
        t.entries[at] = std::move(entry);
        t.hostEntries[at] = std::move(hostEntry);
    }
    t.bytes = newBytes;
    return 0;
}

int unsetEnvironmentValue(const char* name) {
    if (!usableName(name)) return -1;
    int at = find(name);
    if (at >= 0) {
        table.bytes -= table.entries[at].size() + 1;
        table.entries.erase(table.entries.begin() + at);
        table.hostEntries.erase(table.hostEntries.begin() + at);
    }
    return 0;
}

int environmentCount() { return static_cast<int>(loadedTable().entries.size()); }

const char* environmentEntry(int index) {
    EnvironmentTable& t = loadedTable();
    if (index < 0 || static_cast<std::size_t>(index) >= t.entries.size()) return nullptr;
    return t.entries[index].c_str();
}

const char* hostEnvironmentValue(const char* name) {
    if (!usableName(name)) return nullptr;
    int at = find(name);
    if (at < 0) return nullptr;
    // The host's form of the name may differ in length; it holds no "=" either.
    const std::string& entry = table.hostEntries[at];
    return entry.c_str() + entry.find('=') + 1;
}

const char* hostEnvironmentEntry(int index) {
    EnvironmentTable& t = loadedTable();
    if (index < 0 || static_cast<std::size_t>(index) >= t.hostEntries.size()) return nullptr;
    return t.hostEntries[index].c_str();
}

void reloadEnvironment() { load(); }

}  // namespace dos
