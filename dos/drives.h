// Drives, current directories and DOS path resolution.
//
// DOS_DRIVES maps letters to host directories ("A=/srv/diskette;C=/home/ann/dos",
// an entry may end with ",free=BYTES"). Unset: one drive, C:, on the host root.
#pragma once

#include <cstddef>
#include <string>

namespace dos {

constexpr int driveCount = 26;  // A: to Z:, drive numbers 0 to 25

// Reads the map (null: the default map) and takes the start drive and directory from
// hostCwd (the mapped drive whose root holds it, the deepest root winning). Returns
// false when the map cannot be read; startDos then reports it and ends the program.
bool initDrives(const char* drivesSpec, const char* hostCwd);

int getDrive();               // the default drive, 0 = A:
void setDrive(int drive);     // a drive that is not mapped leaves the default unchanged
bool driveMapped(int drive);  // the letter is in the map
bool driveReady(int drive);   // mapped, and its host directory exists and can be read

// The current directory of a drive (0 = default, 1 = A:, as DOS counts here) without
// drive and leading backslash, empty at the root. Returns 0, or -1 for a drive that is
// missing or not ready, and for a directory that does not fit in size.
int getCurDir(int drive, char* buf, std::size_t size);

// Change the current directory of the path's drive (the default drive when the path
// names none); 0 or -1. Making a directory: 0 or -1 (it exists, parent missing, ...).
int changeDir(const char* dosPath);
int makeDir(const char* dosPath);

// Where a DOS path lives on the host: the drive's root, its components looked up
// case-insensitively (an exact match first) in their host spelling (host_names.h); a
// component that does not exist is kept as given, so a new file is created with the
// program's name for it. ".." never climbs above the drive's root. A path that begins
// with "/" is a host path, in the host's spelling too. Returns false for a drive that
// is not mapped or not ready, and for a path that names nothing ("?", a control code).
bool hostPath(const char* dosPath, std::string& out);

// The DOS form of a drive's current directory, e.g. "C:\QUILD" or "C:\" (drive 0 = A:,
// as getDrive counts); empty for a drive that is not mapped.
std::string currentDosDir(int drive);

// The free-space figure of a ",free=" entry (drive 0 = A:), or -1 when the drive
// reports the host's.
long long configuredFreeBytes(int drive);

}  // namespace dos
