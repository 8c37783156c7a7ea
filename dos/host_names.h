// File names between the host and the programs. A host name is shown to a program in
// code page 437 (a UTF-8 host's "Müller.txt" is "M\x81ller.txt"), and a DOS name is
// looked up and created under its host spelling ("M\x81LLER.TXT" finds "Müller.txt";
// a new "NEU\x81.TXT" is created as "NEUü.TXT").
//
// "?" is DOS's wildcard, never a character of a name, so it stands in for whatever a
// host name holds that no DOS name can: a character code page 437 lacks, a control code,
// bytes that are not UTF-8, or a "?" of its own. Such a name is listed with its "?"s but
// cannot be opened, renamed or deleted by a program, since "?" could stand for anything;
// no other file is ever reached in its place.
#pragma once

#include <string>

namespace dos {

// The DOS form of one host name. False when it has no exact one: dosName then holds
// "?" for each character that could not be carried over.
bool dosNameFromHost(const std::string& hostName, std::string& dosName);

// The host spelling of a DOS name, or of a path of them (separators are kept). False
// when it holds a byte below 32 or a "?": that names no file and creates none.
bool hostNameFromDos(const std::string& dosName, std::string& hostName);

}  // namespace dos
