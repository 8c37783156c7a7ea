// Bringing contacts in from a vCard or CSV file and taking a book out to one: the
// format by the file's extension, texts converted between UTF-8 and code page 437.
#pragma once

#include "rndl/book.h"

enum TransferFormat : int { FORMAT_UNKNOWN = 0, FORMAT_VCARD = 1, FORMAT_CSV = 2 };

// By the extension, letter case aside: .VCF or .CSV.
TransferFormat transferFormatOf(const char* fileName);

struct TransferReport {
    long entries;   // added, or written
    long cut;       // values cut to their field's capacity
    long unmapped;  // characters without a code page 437 form, written as "?"
    long skipped;   // contacts without a name, not added
    long leftOut;   // values that no field of the book takes, not added
};

enum TransferResult : int {
    TRANSFER_DONE = 0,
    TRANSFER_BAD_FORMAT = 1,
    TRANSFER_UNREADABLE = 2,  // the contacts file could not be read
    TRANSFER_NO_CONTACTS = 3,
    TRANSFER_NOT_WRITTEN = 4,
};

// Adds the file's contacts after the book's last entry, all in one write.
int importContacts(PhoneBook* book, const char* fileName, TransferReport* report);

// Writes every entry of the book, in file order, replacing the file.
int exportContacts(const PhoneBook& book, const char* fileName, TransferReport* report);
