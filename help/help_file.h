// The help file: topics, each a title and the lines of its text.
//
// A text file (code page 437, CR LF or LF). A line that begins with "@" starts a topic
// and holds its title; the lines after it, up to the next topic, are its text. A text
// line that is to begin with "@" is written "@@". Lines before the first topic are
// remarks for whoever edits the file.
#pragma once

#include <cstdint>

constexpr const char* helpFileName = "QUILDTUP.BIN";

// Seven topics fill the topics menu beside its two spacers and its Leave item.
constexpr int helpTopicCapacity = 7;
constexpr int helpTitleSize = 31;         // 30 characters and the NUL
constexpr int helpLineWidth = 76;  // the text inside its frame, a blank either side
constexpr int helpLineSize = helpLineWidth + 1;
constexpr int helpLineCapacity = 1200;

struct HelpTopic {
    char title[helpTitleSize];
    std::int16_t firstLine;  // index into HelpFile::lines
    std::int16_t lineCount;
};

struct HelpFile {
    HelpTopic topics[helpTopicCapacity];
    std::int16_t topicCount;
    char lines[helpLineCapacity][helpLineSize];
    std::int16_t lineCount;
    // Topics or lines past the capacities were left out.
    bool cut;
};

enum HelpFileResult : std::int16_t {
    HELP_FILE_READ = 0,
    HELP_FILE_MISSING = 1,    // could not be opened
    HELP_FILE_NO_TOPICS = 2,  // opened, but no line begins a topic
};

// Reads the whole file into `file`. Text lines longer than the frame go on in the
// next line; tabs become blanks to the next multiple of eight, other control
// characters blanks; titles longer than their field are cut.
HelpFileResult readHelpFile(const char* dosPath, HelpFile& file);
