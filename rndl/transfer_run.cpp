/*
 * Carries out one import or export between a contacts file and a phone book and turns the outcome
 * into an exit status. The refusals that need no book contents come first, by extension and by
 * file identity; only then is the book loaded and the direction chosen. Files are opened by their
 * raw names, while the console gets the cleaned copies.
 */
#include "rndl/transfer_run.h"

#include "dos/console.h"
#include "dos/dos_names.h"
#include "dos/file_lock.h"
#include "rndl/book.h"
#include "rndl/transfer.h"

namespace {

constexpr char unreadableText[] = "\r\nCould not read file.\r\n\n";

// Shared ending for failures that concern the contacts file; the constant 1 lets a caller return
// the call itself. An export's TRANSFER_NOT_WRITTEN lands in the default branch.
int failTransfer(int result, const char* contactsFile) {
    switch (result) {
        case TRANSFER_BAD_FORMAT:
            dos::consolePrintf("%s: the file's extension must be .VCF (vCard) or .CSV\r\n", contactsFile);
            break;
        case TRANSFER_UNREADABLE:
            dos::consolePrintf("Could not read %s\r\n", contactsFile);
            break;
        case TRANSFER_NO_CONTACTS:
            dos::consolePrintf("No contacts with a name in %s; the book is unchanged\r\n", contactsFile);
            break;
        default:
            dos::consolePrintf("Could not write %s; it is as it was\r\n", contactsFile);
            break;
    }
    return 1;
}

void reportImport(const TransferReport& report, const char* contactsFile, const char* bookName) {
    dos::consolePrintf("%ld %s added to %s from %s: %ld %s cut to the field's length, %ld %s without a code page 437 "
                       "form (written as ?)",
                       report.entries, report.entries == 1 ? "entry" : "entries", bookName, contactsFile, report.cut,
                       report.cut == 1 ? "value" : "values", report.unmapped,
                       report.unmapped == 1 ? "character" : "characters");
    // The last two counts join the same line only when they are not zero, so the line end has to
    // wait until after them.
    if (report.skipped > 0)
        dos::consolePrintf(", %ld without a name left out", report.skipped);
    if (report.leftOut > 0)
        dos::consolePrintf(", %ld %s with no field in the book left out", report.leftOut,
                           report.leftOut == 1 ? "value" : "values");
    dos::consoleWrite("\r\n");
}

// Named alike, or through a link: an import would write the contacts file over with
// the book, an export the book with the contacts.
bool isTheBook(const char* contactsFile, const char* bookName) {
    // The exists flags matter: two missing files could otherwise match on their zeroed numbers. A
    // file that cannot be identified gives false, and the run goes on.
    dos::FileIdentity contacts{}, book{};
    return dos::identifyFile(contactsFile, &contacts) == 0 && dos::identifyFile(bookName, &book) == 0 &&
           contacts.exists && book.exists && contacts.device == book.device && contacts.inode == book.inode;
}

}  // namespace

int runTransfer(const RndlArguments& arguments) {
    // The names as the reports show them: they may be a shell's wildcard expanded to
    // host names, whose control bytes must not reach the terminal raw.
    char shownContacts[pbkNameSize];
    dos::harmlessNameCopy(arguments.contactsFile, shownContacts, sizeof shownContacts);
    if (transferFormatOf(arguments.contactsFile) == FORMAT_UNKNOWN)
        return failTransfer(TRANSFER_BAD_FORMAT, shownContacts);
    char bookName[pbkNameSize];
    bool exists = false, refused = false;
    resolveBookName(arguments.bookName, bookName, sizeof bookName, &exists, &refused);
    char shownBook[pbkNameSize];
    dos::harmlessNameCopy(bookName, shownBook, sizeof shownBook);
    if (isTheBook(arguments.contactsFile, bookName)) {
        dos::consolePrintf("%s is the phone book itself; both are as they were\r\n", shownContacts);
        return 1;
    }
    // Static storage keeps the book out of the stack frame; one object serves every call, so two
    // runs must not overlap.
    static PhoneBook book;
    // A refused name is not loaded and ends like an unreadable book. BOOK_MISSING passes the check
    // below, because an import goes on without an existing book; only the export turns it down.
    int loaded = refused ? BOOK_UNREADABLE : loadBook(bookName, &book);
    if (loaded == BOOK_UNREADABLE || loaded == BOOK_NO_MEMORY) {
        dos::consoleWrite(loaded == BOOK_NO_MEMORY ? "\r\nNot enough memory\r\n" : unreadableText);
        return 1;
    }
    TransferReport report{};
    if (arguments.mode == MODE_IMPORT) {
        int result = importContacts(&book, arguments.contactsFile, &report);
        // Caught before failTransfer, whose message would name the contacts file: here the file
        // that could not be written is the book.
        if (result == TRANSFER_NOT_WRITTEN) {
            dos::consolePrintf("Could not write %s; it is as it was\r\n", shownBook);
            return 1;
        }
        if (result != TRANSFER_DONE) return failTransfer(result, shownContacts);
        reportImport(report, shownContacts, shownBook);
        return 0;
    }
    if (loaded == BOOK_MISSING) {
        dos::consolePrintf("Phone book %s not found\r\n", shownBook);
        return 1;
    }
    int result = exportContacts(book, arguments.contactsFile, &report);
    if (result != TRANSFER_DONE) return failTransfer(result, shownContacts);
    dos::consolePrintf("%ld %s written from %s to %s\r\n", report.entries, report.entries == 1 ? "entry" : "entries",
                       shownBook, shownContacts);
    return 0;
}
