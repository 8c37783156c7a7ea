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
    dos::DosFile* in = dos::openFile(from, "rb");
    if (!in) return;
    dos::DosFile* out = dos::openFileReplacing(to);
    if (!out) {
        dos::closeFile(in);
        return;
    }
    char block[4096];
    bool written = true;
    for (int got; written && (got = dos::readBytes(in, block, sizeof block)) > 0;)
        written = dos::writeBytes(out, block, got) == got;
    dos::closeFile(in);
    dos::closeFile(out);
}

}  // namespace

void updateSetupRecord(const InstallState& state) {
    char recordPath[sizeof state.destinationPath + 16];
    char backupPath[sizeof state.destinationPath + 16];
    if (!dos::joinDosPath(state.destinationPath, "selprefs.dat", recordPath, sizeof recordPath) ||
        !dos::joinDosPath(state.destinationPath, "selprefs.bak", backupPath, sizeof backupPath))
        return;

    dos::DosFile* file = dos::openFile(recordPath, "rb");
    if (!file) return;
    unsigned char record[setupRecordSize] = {};  // a short record keeps zeros in the rest
    dos::readBytes(file, record, setupRecordSize);
    dos::closeFile(file);

    // Copying instead of renaming keeps selprefs.dat in place until the new record is.
    if (!backupPresent(backupPath)) copyFile(recordPath, backupPath);

    for (int offset : enabledSlotOffsets) record[offset] = 1;
    dos::DosFile* out = dos::openFileReplacing(recordPath);
    if (!out) return;
    dos::writeBytes(out, record, setupRecordSize);
    dos::closeFile(out);
}
