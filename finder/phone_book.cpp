/*
 * Works out how an entry of the data file is laid out and reads entries by that layout.
 * readDescriptor looks at the first line: without the known header it goes back to the start and
 * takes the default layout, otherwise it reads the layout, checks it and walks the groups that
 * follow. The outcome is kept in layoutInForce, which readEntry uses, so readDescriptor or
 * useDefaultLayout has to run first. The same open file is passed along throughout, and its
 * position is part of the state.
 */
#include "finder/phone_book.h"

#include <cstring>

#include "dos/screen.h"
#include "finder/entry_scan.h"

// Replaced here only as a whole, by the default or by a layout that has passed the checks, so a
// refused descriptor leaves the earlier layout standing.
PhoneBookLayout layoutInForce;

namespace {

constexpr char headerText[] = "QUILD COMPANY RONDELLA DATA FILE";
constexpr char versionErrorText[] = "\r\nVersion Error!\r\n";
constexpr int expectedBlockCount = 5;
constexpr int rowItemCount = 13;

struct DefaultField {
    std::int16_t length;
    std::uint16_t offset;
};

// Each offset is the one before plus its length and 1 for the NUL: 0 + 37 + 1 = 38, then 38 + 22 +
// 1 = 61. A changed length moves all the later offsets, and those in useDefaultLayout with them.
constexpr DefaultField defaultFields[] = {
    {37, 0}, {22, 38}, {37, 61}, {37, 99}, {18, 137},
    {14, 156}, {10, 171}, {20, 182}, {20, 203}, {37, 224},
};
constexpr int defaultFieldCount = sizeof defaultFields / sizeof defaultFields[0];

bool isNumberSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

bool insideRecord(int offset) { return offset >= 0 && offset < entryRecordSize; }

// A negative offset means the part is absent; fieldTextLength gives such an offset length 0.
bool absentOrInside(int offset) { return offset < entryRecordSize; }

// The descriptor itself never promises that its layout fits the record; a layout that
// does not is refused rather than read past the record's end. A name part or a list
// column may be taken from anywhere inside the record: the text there runs to the next
// NUL, which every field's end and the zeroed rest of a slot provide.
bool layoutFitsRecord(const PhoneBookLayout& layout) {
    const FieldLayout& fields = layout.fields;
    if (fields.fieldCount < 1 || fields.fieldCount > maxFieldCount) return false;
    int total = 0;
    for (int i = 0; i < fields.fieldCount; ++i) {
        if (fields.length[i] < 0) return false;
        total += fields.length[i] + 1;
    }
    if (total > entryRecordSize) return false;
    return insideRecord(layout.name.primaryOffset) && absentOrInside(layout.name.secondaryOffset) &&
           absentOrInside(layout.columns.column1Offset) && absentOrInside(layout.columns.column2Offset);
}

// Fails only when no line can be read; a line without digits counts as 0.
bool readNumberLine(dos::DosFile* file, std::int16_t* value) {
    char line[lineBufferSize];
    if (!dos::readLine(file, line, sizeof line)) return false;
    *value = readNumber(line);
    return true;
}

// The line must hold a number, a blank and at least one visible character after it: "37 X" gives
// 37, while "37" alone is refused.
bool readFieldLine(dos::DosFile* file, std::int16_t* length) {
    char line[lineBufferSize];
    if (!dos::readLine(file, line, sizeof line)) return false;
    *length = readNumber(line);
    stripLineEnd(line);
    int blank = findBlank(line, 0, lineBufferSize);
    if (blank < 0) return false;
    for (const char* p = line + blank + 1; *p != '\0'; ++p) {
        if (*p >= '!' && *p <= '~') return true;
    }
    return false;
}

// "0 , 38 X" gives primary 0, separator ',' and secondary 38: the first blank is at 1, the
// separator at 2 and the second number at 4. A blank must also follow the second number.
bool readCompositionLine(dos::DosFile* file, NameComposition* composition) {
    char line[lineBufferSize];
    if (!dos::readLine(file, line, sizeof line)) return false;
    int length = static_cast<int>(std::strlen(line));
    int blank = findBlank(line, 0, lineBufferSize);
    // The second number starts two bytes after the separator; a line that ends before
    // it holds no blank after it either.
    if (blank < 0 || blank + 3 > length) return false;
    composition->primaryOffset = readNumber(line);
    composition->separator = line[blank + 1];
    composition->secondaryOffset = readNumber(line + blank + 3);
    int secondBlank = findBlank(line, blank + 3, lineBufferSize);
    return secondBlank >= 0 && secondBlank + 2 < lineBufferSize;
}

// Walks a row of 13 items: number, character, number, number, character, ... number.
bool rowWalks(const char* line) {
    int length = static_cast<int>(std::strlen(line));
    int position = 0;
    for (int item = 1; item < rowItemCount; ++item) {
        // Items 2, 5, 8 and 11 are the characters. A number always comes next, and its check
        // against length stops a line that the step of 2 has run past.
        bool characterItem = item % 3 == 2;
        if (characterItem) {
            position += 2;  // the character and the blank after it
        } else {
            if (position > length) return false;
            int blank = findBlank(line, position, lineBufferSize);
            if (blank < 0) return false;
            position = blank + 1;
        }
    }
    return position < lineBufferSize;
}

// A file that ends before the title is a failure, but one that ends right after it is not:
// fileEnded then tells the caller to stop reading groups.
bool readGroup(dos::DosFile* file, bool* fileEnded) {
    char title[titleBufferSize];
    if (!dos::readLine(file, title, sizeof title)) return false;
    std::int16_t rows = 0;
    if (!readNumberLine(file, &rows)) {
        *fileEnded = true;
        return true;
    }
    // A count out of range is read as the largest one, so that many rows must then be there.
    if (rows < 0 || rows > maxRowCount) rows = maxRowCount;
    for (int i = 0; i < rows; ++i) {
        char line[lineBufferSize];
        if (!dos::readLine(file, line, sizeof line)) return false;
        if (!rowWalks(line)) return false;
    }
    return true;
}

// A file that can't be rewound (a pipe) would have its entries read from somewhere
// past its start, with the first line lost; reading the first line again tells.
bool rewoundToStart(dos::DosFile* file, const char* firstLine) {
    dos::rewindFile(file);
    char again[lineBufferSize];
    if (!dos::readLine(file, again, sizeof again) || std::strcmp(again, firstLine) != 0) return false;
    // Rewound a second time because the comparison used up the first line, which is already part
    // of the first entry.
    dos::rewindFile(file);
    return true;
}

// Reads the field lines, then five name compositions, then five columns. Just the first
// composition and the first two columns are kept, but the others must still be read to bring the
// file to the group count.
int readLayoutBlocks(dos::DosFile* file, PhoneBookLayout* layout) {
    std::int16_t count = 0;
    if (!readNumberLine(file, &count)) return -1;
    if (count < 0 || count > maxFieldCount) return -1;
    layout->fields.fieldCount = count;
    int total = 0;
    for (int i = 0; i < count; ++i) {
        // The cast may wrap on odd lengths; layoutFitsRecord later refuses a negative length or a
        // total beyond the record, before this layout can come into force.
        layout->fields.offset[i] = static_cast<std::uint16_t>(total);
        if (!readFieldLine(file, &layout->fields.length[i])) return -1;
        total += layout->fields.length[i] + 1;
    }

    if (!readNumberLine(file, &count)) return -1;
    if (count != expectedBlockCount) {
        dos::writeText(versionErrorText);
        return -1;
    }
    for (int i = 0; i < expectedBlockCount; ++i) {
        NameComposition composition{};
        if (!readCompositionLine(file, &composition)) return -1;
        if (i == 0) layout->name = composition;
    }

    if (!readNumberLine(file, &count)) return -1;
    if (count != expectedBlockCount) {
        dos::writeText(versionErrorText);
        return -1;
    }
    for (int i = 0; i < expectedBlockCount; ++i) {
        std::int16_t column = 0;
        if (!readNumberLine(file, &column)) return -1;
        if (i == 0) layout->columns.column1Offset = column;
        if (i == 1) layout->columns.column2Offset = column;
    }
    return 1;
}

}  // namespace

void useDefaultLayout() {
    PhoneBookLayout layout{};
    layout.fields.fieldCount = defaultFieldCount;
    for (int i = 0; i < defaultFieldCount; ++i) {
        layout.fields.length[i] = defaultFields[i].length;
        layout.fields.offset[i] = defaultFields[i].offset;
    }
    // These are starts of default fields: 0 and 38 are the first two, 182 and 203 the eighth and
    // ninth.
    layout.name = {0, ',', 38};
    layout.columns = {182, 203};
    layoutInForce = layout;
}

// Reads leading digits and stops at the first other character; no digits give 0. The value wraps
// at 16 bits instead of being refused, so "40000" gives -25536, and callers check the range
// themselves.
std::int16_t readNumber(const char* text) {
    const char* p = text;
    while (isNumberSpace(*p)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    std::uint16_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = static_cast<std::uint16_t>(value * 10u + static_cast<unsigned>(*p - '0'));
    }
    if (negative) value = static_cast<std::uint16_t>(0u - value);
    return static_cast<std::int16_t>(value);
}

void stripLineEnd(char* text) {
    std::size_t length = std::strlen(text);
    while (length > 0 && (text[length - 1] == '\r' || text[length - 1] == '\n')) {
        text[--length] = '\0';
    }
}

// Only a space counts, not a tab. start must not lie past the line's NUL, as the search would then
// miss the end of the text.
int findBlank(const char* line, int start, int limit) {
    if (start < 0) return -1;
    for (int i = start; i < limit && line[i] != '\0'; ++i) {
        if (line[i] == ' ') return i;
    }
    return -1;
}

// Never looks past the record or beyond limit bytes; if no NUL turns up there, the whole stretch
// counts as text.
int fieldTextLength(const EntryRecord& entry, int offset, int limit) {
    if (offset < 0 || offset >= entryRecordSize) return 0;
    int room = entryRecordSize - offset;
    if (limit < room) room = limit;
    const void* end = std::memchr(entry.text + offset, '\0', static_cast<std::size_t>(room));
    return end ? static_cast<int>(static_cast<const char*>(end) - (entry.text + offset)) : room;
}

// Returns 1 after a descriptor, 0 for a file without one and -1 for a file it refuses. Unless it
// fails, the next line read is the first of the entries.
int readDescriptor(dos::DosFile* file) {
    char line[lineBufferSize];
    if (!dos::readLine(file, line, sizeof line)) return -1;
    if (std::strncmp(line, headerText, sizeof headerText - 1) != 0) {
        if (!rewoundToStart(file, line)) return -1;
        useDefaultLayout();
        return 0;
    }

    PhoneBookLayout layout{};
    if (readLayoutBlocks(file, &layout) < 0) return -1;

    std::int16_t groups = 0;
    if (!readNumberLine(file, &groups)) return -1;
    // Without groups the layout just read is dropped unchecked and the default is used, though the
    // result is still 1.
    if (groups < 1) {
        useDefaultLayout();
        return 1;
    }
    if (groups > maxGroupCount || !layoutFitsRecord(layout)) return -1;
    for (int i = 0; i < groups; ++i) {
        bool fileEnded = false;
        if (!readGroup(file, &fileEnded)) return -1;
        if (fileEnded) break;
    }
    layoutInForce = layout;
    return 1;
}

// Takes one read per field, so a line of 100 bytes fills two fields, with pieces of 79 and 21. If
// the file ends partway the result is 0, and the fields stored so far remain in entry.
int readEntry(dos::DosFile* file, EntryRecord* entry) {
    for (int i = 0; i < layoutInForce.fields.fieldCount; ++i) {
        char line[lineBufferSize];
        if (!dos::readLine(file, line, sizeof line)) return 0;
        storeField(entry, i, line, std::strlen(line));
    }
    return 1;
}
