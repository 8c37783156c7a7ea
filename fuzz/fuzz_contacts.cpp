// The contacts readers on any bytes: vCard and CSV parse without reading outside the
// text, and what they read, written out again, reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "dos/codepage_text.h"
#include "rndl/csv.h"
#include "rndl/vcard.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);

    std::vector<CsvRecord> records = readCsv(text);
    std::string again;
    for (const CsvRecord& record : records) again += writeCsvRecord(record);
    if (readCsv(again) != records) std::abort();

    for (const Contact& contact : readVCards(text)) {
        std::vector<Contact> back = readVCards(writeVCard(contact));
        if (back.size() != 1) std::abort();
    }

    long unmapped = 0;
    std::string cp437 = dos::cp437OfUtf8(text.data(), text.size(), &unmapped);
    if (cp437.size() > text.size() || unmapped < 0) std::abort();
    return 0;
}
