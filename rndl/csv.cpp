/*
 * Reads CSV text a byte at a time into records, and writes single records back as lines. The
 * reader keeps one field and one record in progress: a comma closes the field, a line break the
 * record, and inside quotes both are plain text. The writer adds quotes only where a field's
 * content calls for them.
 */
#include "rndl/csv.h"

namespace {

bool needsQuotes(const std::string& field) { return field.find_first_of(",\"\r\n") != std::string::npos; }

}  // namespace

std::vector<CsvRecord> readCsv(const std::string& text) {
    std::vector<CsvRecord> records;
    CsvRecord record;
    std::string field;
    bool quoted = false;
    // Tells a field that is begun but still empty from no field at all: after "a," it is true, so
    // the end of the text adds an empty second field.
    bool fieldStarted = false;
    std::size_t at = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    auto endField = [&] {
        record.push_back(field);
        field.clear();
        fieldStarted = false;
    };
    auto endRecord = [&] {
        if (fieldStarted || !record.empty()) endField();
        bool empty = record.size() == 1 && record[0].empty();
        if (!record.empty() && !empty) records.push_back(record);
        record.clear();
    };
    for (; at < text.size(); ++at) {
        char c = text[at];
        if (quoted) {
            if (c != '"') {
                field.push_back(c);
            } else if (at + 1 < text.size() && text[at + 1] == '"') {
                field.push_back('"');
                ++at;
            } else {
                quoted = false;
            }
            continue;
        }
        // A quote opens quoting only while the field is empty; in a"b it is kept as text.
        if (c == '"' && field.empty()) {
            quoted = true;
            fieldStarted = true;
        } else if (c == ',') {
            endField();
            fieldStarted = true;  // a comma at the end still makes an empty field
        } else if (c == '\r' || c == '\n') {
            // Steps over the LF of a CR LF, so the pair ends one record.
            if (c == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ++at;
            endRecord();
        } else {
            field.push_back(c);
            fieldStarted = true;
        }
    }
    // The last record may lack a line break; after one, this adds nothing.
    endRecord();
    return records;
}

std::string writeCsvRecord(const CsvRecord& record) {
    std::string line;
    for (std::size_t i = 0; i < record.size(); ++i) {
        if (i > 0) line.push_back(',');
        const std::string& field = record[i];
        // A record of one empty field would read back as a blank line, and a byte-order
        // mark at the start of the text is taken for the text's encoding: both quoted.
        bool lonelyEmpty = record.size() == 1 && field.empty();
        bool startsWithMark = field.compare(0, 3, "\xEF\xBB\xBF") == 0;
        if (!needsQuotes(field) && !lonelyEmpty && !startsWithMark) {
            line += field;
            continue;
        }
        line.push_back('"');
        // With its quote doubled, a"b goes out as "a""b".
        for (char c : field) {
            if (c == '"') line.push_back('"');
            line.push_back(c);
        }
        line.push_back('"');
    }
    return line + "\r\n";
}
