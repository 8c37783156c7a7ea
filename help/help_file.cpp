#include "help/help_file.h"

#include <cstdio>
#include <cstring>

#include "dos/files.h"

namespace {

constexpr char topicMark = '@';
constexpr int tabStop = 8;
// Long enough for any line a reader hands over in one piece; longer ones come in
// several pieces, each ending the text line it is in only when it holds the LF.
constexpr int readSize = 512;

bool isLineEnd(char c) { return c == '\n' || c == '\r'; }

// Blank lines at the end of a topic would only make an empty last page.
void dropTrailingBlankLines(HelpFile& file) {
    if (file.topicCount == 0) return;
    HelpTopic& topic = file.topics[file.topicCount - 1];
    while (topic.lineCount > 0 && file.lines[file.lineCount - 1][0] == '\0') {
        --topic.lineCount;
        --file.lineCount;
    }
}

// False when there is no room for another topic.
bool startTopic(HelpFile& file, const char* title) {
    dropTrailingBlankLines(file);
    if (file.topicCount >= helpTopicCapacity) {
        file.cut = true;
        return false;
    }
    HelpTopic& topic = file.topics[file.topicCount++];
    int length = 0;
    while (title[length] != '\0' && !isLineEnd(title[length])) ++length;
    std::snprintf(topic.title, sizeof topic.title, "%.*s", length, title);
    for (char* c = topic.title; *c != '\0'; ++c)
        if (static_cast<unsigned char>(*c) < ' ') *c = ' ';
    topic.firstLine = file.lineCount;
    topic.lineCount = 0;
    return true;
}

// The text line being filled: its column, or -1 when a new line is due.
struct LineBuilder {
    int column = -1;
};

char* newLine(HelpFile& file, LineBuilder& builder) {
    if (file.lineCount >= helpLineCapacity) {
        file.cut = true;
        return nullptr;
    }
    char* line = file.lines[file.lineCount++];
    line[0] = '\0';
    file.topics[file.topicCount - 1].lineCount++;
    builder.column = 0;
    return line;
}

void putTextChar(HelpFile& file, LineBuilder& builder, char c) {
    if (builder.column < 0 || builder.column >= helpLineWidth) {
        if (newLine(file, builder) == nullptr) return;
    }
    char* line = file.lines[file.lineCount - 1];
    line[builder.column++] = c;
    line[builder.column] = '\0';
}

// Adds one piece of a text line; true when the piece ended the line.
bool addText(HelpFile& file, LineBuilder& builder, const char* piece) {
    if (builder.column < 0 && newLine(file, builder) == nullptr) return true;
    for (const char* c = piece; *c != '\0'; ++c) {
        if (isLineEnd(*c)) {
            if (*c == '\n') return true;
            continue;
        }
        if (*c == '\t') {
            do putTextChar(file, builder, ' ');
            while (builder.column % tabStop != 0 && builder.column < helpLineWidth);
        } else {
            putTextChar(file, builder, static_cast<unsigned char>(*c) < ' ' ? ' ' : *c);
        }
    }
    return false;
}

}  // namespace

HelpFileResult readHelpFile(const char* dosPath, HelpFile& file) {
    file.topicCount = 0;
    file.lineCount = 0;
    file.cut = false;
    dos::FileHandle in{dos::openFile(dosPath, "r")};
    if (in == nullptr) return HELP_FILE_MISSING;

    char piece[readSize];
    bool atLineStart = true;
    bool inDroppedTopic = false;
    bool skippingTitle = false;  // the rest of a title longer than one piece
    LineBuilder builder;
    for (int length; (length = dos::readLineCounted(in.get(), piece, sizeof piece)) >= 0;) {
        // a NUL byte is a blank: it must not end the piece, and so hide the rest of its
        // line and join the next line to it
        for (int i = 0; i < length; ++i)
            if (piece[i] == '\0') piece[i] = ' ';
        bool endsLine = std::strchr(piece, '\n') != nullptr;
        if (skippingTitle) {
            skippingTitle = !endsLine;
            continue;
        }
        if (atLineStart && piece[0] == topicMark && piece[1] != topicMark) {
            inDroppedTopic = !startTopic(file, piece + 1);
            builder.column = -1;
            skippingTitle = !endsLine;
            atLineStart = true;
            continue;
        }
        const char* text = atLineStart && piece[0] == topicMark ? piece + 1 : piece;
        if (file.topicCount > 0 && !inDroppedTopic) {
            if (addText(file, builder, text)) builder.column = -1;
        }
        atLineStart = endsLine;
    }
    in.reset();
    if (!inDroppedTopic) dropTrailingBlankLines(file);
    return file.topicCount > 0 ? HELP_FILE_READ : HELP_FILE_NO_TOPICS;
}
