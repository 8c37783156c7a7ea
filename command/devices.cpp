/*
 * Decides from the text of a path alone whether it means a device: the directory is skipped, the
 * name is cut at its first dot or colon, and what is left is looked up in a small table.
 */
#include "command/devices.h"

#include <cstdio>
#include <cstring>

#include "dos/dos_names.h"

namespace command {

namespace {

struct DeviceName {
    const char* name;
    Device device;
};

constexpr DeviceName deviceNames[] = {
    {"NUL", Device::nul}, {"CON", Device::con}, {"PRN", Device::prn}, {"LPT1", Device::prn}};

}  // namespace

Device deviceNamed(const char* path) {
    if (path[0] == '/') return Device::none;  // a host path names a host file
    const char* base = path + dos::directoryPartLength(path);
    char name[8];
    std::size_t length = std::strcspn(base, ".:");
    if (length == 0 || length >= sizeof name) return Device::none;
    const char* rest = base + length;
    // A colon may only end the name: "CON:" is the console, "CON:X" is not.
    if (*rest == ':' && rest[1] != '\0') return Device::none;
    std::snprintf(name, sizeof name, "%.*s", static_cast<int>(length), base);
    for (const DeviceName& entry : deviceNames)
        if (dos::sameTextAnyCase(name, entry.name)) return entry.device;
    return Device::none;
}

}  // namespace command
