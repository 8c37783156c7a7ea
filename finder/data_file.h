// Opening a phone-book data file by the name a user gave: as typed, upper-cased, then
// in its PBK form.
#pragma once

#include "dos/files.h"

// The longest file name the finder opens in its PBK form, extension included.
constexpr int pbkNameSize = 4100;

// Cuts the name at its first "." (directory part included) and appends ".PBK". False
// when the result would not fit size bytes.
bool replaceExtension(const char* name, char* out, int size);

// The name as typed first, so a host that tells letter case apart finds the very file
// meant; then its upper-cased form; then the PBK forms of both. Leaves the name
// upper-cased for the messages. openedName (when not null) gets the name that opened.
// *refused: one of the names is there but may not be read (a FIFO, a device, a file
// without read permission), so the file is unreadable rather than missing.
dos::FileHandle openDataFile(char* fileName, bool* refused, char* openedName = nullptr, int openedSize = 0);
