// Comma-separated values as RFC 4180 has them: records of fields, a field quoted when
// it holds a comma, a quote or a line break, a quote inside it doubled.
#pragma once

#include <string>
#include <vector>

using CsvRecord = std::vector<std::string>;

// Every record of the text; lines that hold nothing are passed over. Line breaks
// inside quotes belong to the field; a record ends at CR LF, LF or CR.
std::vector<CsvRecord> readCsv(const std::string& text);

// One record with its CR LF.
std::string writeCsvRecord(const CsvRecord& record);
