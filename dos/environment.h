// The environment that DOS programs see and hand on to their children: a table of
// "NAME=VALUE" entries, read from the host's environment the first time it is used
// and held in code page 437 (host_text.h), as every text the programs see.
// Changes stay in the table (the host's own environment is left alone) and reach every
// program started afterwards.
#pragma once

namespace dos {

// Room for what the host gave plus this many bytes of further entries, as DOS gives a
// program a bounded environment block.
constexpr int environmentRoomBytes = 32 * 1024;

// The value of the variable (the name matched exactly), or null when it is not set.
// The text stays valid until the table next changes.
const char* getEnvironmentValue(const char* name);

// Sets the variable, replacing its value; an empty value is kept as such. Returns 0,
// or -1 for a name that is empty or holds "=", or when the table would outgrow its room.
int setEnvironmentValue(const char* name, const char* value);

// Removes the variable; 0 (also when it was not set), -1 for an unusable name.
int unsetEnvironmentValue(const char* name);

// The table's entries in order ("NAME=VALUE"): the host's first, then those set later.
// index from 0; null past the end.
int environmentCount();
const char* environmentEntry(int index);

// The value of the variable in the host's form (see hostEnvironmentEntry), or null when
// it is not set. For settings that name a host program or file, which the host's own
// bytes must reach even where code page 437 has no form for some of them.
const char* hostEnvironmentValue(const char* name);

// The same entry in the host's form, as a child receives it: the host's own bytes
// for an entry the programs did not change, else the entry converted back.
const char* hostEnvironmentEntry(int index);

// Test hook: the table read again from the host's environment.
void reloadEnvironment();

}  // namespace dos
