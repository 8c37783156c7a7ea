// The suite's nine application slots, slot n bound to F(n+1): the program each starts
// and its menu caption. The setup record's bytes 100-108 say which slots are listed.
#pragma once

constexpr int appSlotCount = 9;
constexpr int enableByteBase = 100;

struct AppSlotName {
    const char* programFile;  // empty for a slot without a program
    const char* caption;      // 20 characters, so that every menu row is as wide
};

extern const AppSlotName appSlotNames[appSlotCount];
