#include "install/setup_record_update.h"

#include "dos/dos_names.h"
#include "dos/files.h"

namespace {

// An existing backup (of any kind) is never replaced: it holds the record from
// before the first installation.
bool backupPresent(const char* path) {
    dos::FindData found;
    return dos::findFirst(path, 0x3F, &found) == 0;
}

// The whole file as it was, the way a rename would keep it.
void copyFile(const char* from, const char* to) {
    dos::FileHandle in{dos::openFile(from, "rb")};
    if (!in) return;
    dos::FileHandle out{dos::openFileReplacing(to)};
    if (!out) return;
    char block[4096];
    for (int got; (got = dos::readBytes(in.get(), block, sizeof block)) > 0;)
        if (dos::writeBytes(out.get(), block, got) != got) return;
    if (dos::fileReadFailed(in.get())) return;  // no backup rather than a part of one
    dos::closeFile(out.release());
}

}  // namespace

void updateSetupRecord(const InstallState& state) {
    char recordPath[sizeof state.destinationPath + 16];
    char backupPath[sizeof state.destinationPath + 16];
    if (!dos::joinDosPath(state.destinationPath, "selprefs.dat", recordPath, sizeof recordPath) ||
        !dos::joinDosPath(state.destinationPath, "selprefs.bak", backupPath, sizeof backupPath))
        return;

    unsigned char record[setupRecordSize] = {};  // a short record keeps zeros in the rest
    {
        dos::FileHandle file{dos::openFile(recordPath, "rb")};
        if (!file) return;
        dos::readBytes(file.get(), record, setupRecordSize);
        // the rest of the record is unknown: it is not written over with zeros
        if (dos::fileReadFailed(file.get())) return;
    }

    // A record the user may not write is refused here: it stays as it was, and
    // without a change there is nothing to back up.
    dos::FileHandle out{dos::openFileReplacing(recordPath)};
    if (!out) return;
    // Copying instead of renaming keeps selprefs.dat in place until the new record is.
    if (!backupPresent(backupPath)) copyFile(recordPath, backupPath);

    for (int offset : enabledSlotOffsets) record[offset] = 1;
    if (dos::writeBytes(out.get(), record, setupRecordSize) != setupRecordSize) return;
    dos::closeFile(out.release());
}
