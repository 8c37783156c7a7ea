// The drive map behind drives.h, shared inside the DOS layer by the path resolver,
// the file, search, free-space and process pieces.
#pragma once

#include <string>
#include <vector>

namespace dos {

struct DriveEntry {
    bool mapped = false;
    std::string root;                 // absolute host directory, no trailing "/" unless it is "/"
    std::vector<std::string> curDir;  // components below the root, spelled as on the host
    long long freeBytes = -1;         // from ",free=", or -1 for the host's figure
};

// drive 0 = A:; null for a number out of range.
DriveEntry* driveEntry(int drive);

// The host directory of a drive's root joined with components.
std::string joinHost(const std::string& root, const std::vector<std::string>& components);

// A DOS path taken apart: the drive it lives on (-1 for a host path given as it stands),
// the components below that drive's root, and the host path they make.
struct ResolvedPath {
    int drive = -1;
    std::vector<std::string> components;
    std::string host;
};

// For an operation about to use a mapped drive: true once it is ready. While it is not,
// the critical-error handler is asked (critical_error.h) and the check is made again
// for as long as it answers retry; false when it answers fail, and for a drive that
// is not mapped (that one is no drive at all, not a drive that is not ready).
bool awaitDrive(int drive);

// False for an empty path, a drive that is not mapped or not ready (after the
// critical-error handler had its say), and a path that names nothing: a colon inside a
// name, or a "?" or control code (host_names.h).
bool resolvePath(const char* dosPath, ResolvedPath& out);

// The drive whose root holds an absolute host path (the deepest root wins), with the
// components below it; false when no mapped drive holds it.
bool locateHostPath(const std::string& hostAbsolute, int& drive,
                    std::vector<std::string>& components);

// Makes the host's working directory follow the default drive's current directory.
void followDefaultDrive();

}  // namespace dos
