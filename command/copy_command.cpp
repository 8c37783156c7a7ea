#include "command/copy_command.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "command/abandon.h"
#include "command/output.h"
#include "command/path_queries.h"
#include "dos/breaks.h"
#include "dos/dos_names.h"
#include "dos/drives.h"
#include "dos/files.h"

namespace command {

namespace {

struct SourceName {
    char name[256];
};

enum class TargetKind { intoDirectory, toFile, byPattern };

struct CopyPlan {
    char sourceDir[pathSize];  // as the user gave it, with its separator, or empty
    bool listNames;            // the source named more than one file, as DOS lists them
    std::vector<SourceName> names;
    TargetKind kind;
    char targetDir[pathSize];
    char targetName[pathSize];  // the file, or the rename pattern
};

enum class CopyResult { copied, sourceUnreadable, targetUncreatable, targetUnwritable };

constexpr int copyBlockSize = 32768;
unsigned char copyBlock[copyBlockSize];

void reportCount(int copied) { sayf("%9d file(s) copied\r\n", copied); }

bool driveExists(const char* path) {
    if (path[0] == '/') {
        return true;
    }
    return dos::driveMapped(driveOfPath(path));
}

// Fills in the source part of the plan; false (with the report written) when nothing
// matches.
bool findSources(const char* source, CopyPlan* plan) {
    char pattern[pathSize];
    if (!dos::hasWildcard(source) && isDirectory(source)) {
        dos::joinDosPath(source, "", plan->sourceDir, sizeof plan->sourceDir);
        dos::joinDosPath(source, "*.*", pattern, sizeof pattern);
        plan->listNames = true;
    } else {
        std::snprintf(plan->sourceDir, sizeof plan->sourceDir, "%.*s",
                      static_cast<int>(dos::directoryPartLength(source)), source);
        std::snprintf(pattern, sizeof pattern, "%s", source);
        plan->listNames = dos::hasWildcard(source);
    }
    // A hidden file is copied only when it is named exactly.
    int mask = plan->listNames ? 0 : dos::attrHidden;
    dos::FindData found{};
    for (int result = dos::findFirst(pattern, mask, &found); result == 0; result = dos::findNext(&found)) {
        if ((found.attrib & (dos::attrDirectory | dos::attrVolume)) != 0) {
            continue;
        }
        SourceName entry{};
        std::snprintf(entry.name, sizeof entry.name, "%s", found.name);
        plan->names.push_back(entry);
    }
    if (plan->names.empty()) {
        sayf("File not found - %s\r\n", source);
        return false;
    }
    return true;
}

void planTarget(const char* target, CopyPlan* plan) {
    if (target == nullptr || target[0] == '\0') {
        plan->kind = TargetKind::intoDirectory;
        std::snprintf(plan->targetDir, sizeof plan->targetDir, "%s",
                      dos::currentDosDir(dos::getDrive()).c_str());
        plan->targetName[0] = '\0';
        return;
    }
    if (dos::hasWildcard(target)) {
        std::size_t dirLength = dos::directoryPartLength(target);
        plan->kind = TargetKind::byPattern;
        std::snprintf(plan->targetDir, sizeof plan->targetDir, "%.*s", static_cast<int>(dirLength), target);
        std::snprintf(plan->targetName, sizeof plan->targetName, "%s", target + dirLength);
        return;
    }
    if (isDirectory(target)) {
        plan->kind = TargetKind::intoDirectory;
        std::snprintf(plan->targetDir, sizeof plan->targetDir, "%s", target);
        plan->targetName[0] = '\0';
        return;
    }
    plan->kind = TargetKind::toFile;
    plan->targetDir[0] = '\0';
    std::snprintf(plan->targetName, sizeof plan->targetName, "%s", target);
    // "NEW." is DOS's way to write a name without extension; the dot is not part of it
    std::size_t length = std::strlen(plan->targetName);
    const char* last = plan->targetName + dos::directoryPartLength(plan->targetName);
    if (length > 0 && plan->targetName[length - 1] == '.' && std::strcmp(last, ".") != 0 &&
        std::strcmp(last, "..") != 0) {
        plan->targetName[length - 1] = '\0';
    }
}

void targetPathFor(const CopyPlan& plan, const char* sourceName, char* out, std::size_t size) {
    switch (plan.kind) {
    case TargetKind::intoDirectory:
        dos::joinDosPath(plan.targetDir, sourceName, out, size);
        return;
    case TargetKind::byPattern: {
        char name[pathSize];
        dos::applyNamePattern(sourceName, plan.targetName, name, sizeof name);
        dos::joinDosPath(plan.targetDir, name, out, size);
        return;
    }
    case TargetKind::toFile:
        std::snprintf(out, size, "%s", plan.targetName);
        return;
    }
}

void listName(const CopyPlan& plan, const char* name) {
    if (!plan.listNames) {
        return;
    }
    char shown[pathSize];
    dos::joinDosPath(plan.sourceDir, name, shown, sizeof shown);
    if (shown[0] != '/') {
        dos::upperCaseAscii(shown);
    }
    sayf("%s\r\n", shown);
}

// Adds the source's bytes, unchanged, to out. A break closes the source on its way up;
// whoever opened out abandons it.
CopyResult pourInto(const char* sourcePath, dos::DosFile* out) {
    dos::DosFile* in = dos::openFile(sourcePath, "rb");
    if (in == nullptr) {
        return CopyResult::sourceUnreadable;
    }
    CopyResult result = CopyResult::copied;
    try {
        for (;;) {
            int count = dos::readBytes(in, copyBlock, copyBlockSize);
            if (count <= 0) {
                break;
            }
            if (dos::writeBytes(out, copyBlock, count) != count) {
                result = CopyResult::targetUnwritable;
                break;
            }
            // a long copy must answer Ctrl-C without waiting for its end
            dos::checkBreak();
        }
    } catch (const CommandAbandoned&) {
        dos::closeFile(in);
        throw;
    }
    dos::closeFile(in);
    return result;
}

// DOS will not write over a read-only file; the replacing open would.
bool isReadOnlyFile(const char* path) {
    dos::FindData found{};
    return dos::findFirst(path, dos::attrHidden, &found) == 0 && (found.attrib & dos::attrReadOnly) != 0;
}

// Copies count sources of the plan, in order, into one target. The target is replaced
// only when everything was written: a copy that fails or is interrupted leaves the old
// file (or none) in place, never a part that looks like a good copy. sourcePath ends
// up naming the last source tried. count is at least 1.
CopyResult copyInto(const CopyPlan& plan, const SourceName* sources, std::size_t count, const char* targetPath,
                    char* sourcePath, std::size_t sourceSize) {
    // DOS names each source before it tries it, the target's failures included
    dos::joinDosPath(plan.sourceDir, sources[0].name, sourcePath, sourceSize);
    listName(plan, sources[0].name);
    if (isReadOnlyFile(targetPath)) {
        return CopyResult::targetUncreatable;
    }
    dos::DosFile* out = dos::openFileReplacing(targetPath);
    if (out == nullptr) {
        return CopyResult::targetUncreatable;
    }
    try {
        for (std::size_t i = 0; i < count; ++i) {
            if (i > 0) {
                dos::joinDosPath(plan.sourceDir, sources[i].name, sourcePath, sourceSize);
                listName(plan, sources[i].name);
            }
            if (i == 0) {
                // a copied program must still start; the outcome is not examined
                dos::takePermissionsOf(out, sourcePath);
            }
            CopyResult result = pourInto(sourcePath, out);
            if (result != CopyResult::copied) {
                dos::abandonFile(out);
                return result;
            }
        }
    } catch (const CommandAbandoned&) {
        dos::abandonFile(out);
        throw;
    }
    return dos::closeFile(out) == 0 ? CopyResult::copied : CopyResult::targetUnwritable;
}

// Reports a failed copy of one file; true when the rest cannot go on either.
bool reportFailure(CopyResult result, const char* sourcePath, const char* targetPath) {
    switch (result) {
    case CopyResult::copied:
        return false;
    case CopyResult::sourceUnreadable:
        sayf("Access denied - %s\r\n", sourcePath);
        return false;
    case CopyResult::targetUncreatable:
        sayf("File creation error - %s\r\n", targetPath);
        return false;
    case CopyResult::targetUnwritable:
        say("Insufficient disk space\r\n");
        return true;
    }
    return false;
}

// Several files into one: DOS joins them, in the order found, into the target.
int concatenate(const CopyPlan& plan) {
    char sourcePath[pathSize];
    for (const SourceName& entry : plan.names) {
        dos::joinDosPath(plan.sourceDir, entry.name, sourcePath, sizeof sourcePath);
        if (sameFile(sourcePath, plan.targetName)) {
            // writing the target would destroy one of the files being joined
            say("File cannot be copied onto itself\r\n");
            reportCount(0);
            return 1;
        }
    }
    CopyResult result = copyInto(plan, plan.names.data(), plan.names.size(), plan.targetName, sourcePath,
                                 sizeof sourcePath);
    if (result != CopyResult::copied) {
        reportFailure(result, sourcePath, plan.targetName);
        reportCount(0);
        return 1;
    }
    reportCount(1);
    return 0;
}

}  // namespace

int copyFiles(const char* source, const char* target) {
    if (!driveExists(source) || (target != nullptr && target[0] != '\0' && !driveExists(target))) {
        say("Invalid drive\r\n");
        return 1;
    }
    CopyPlan plan{};
    if (!findSources(source, &plan)) {
        reportCount(0);
        return 1;
    }
    planTarget(target, &plan);
    if (plan.kind == TargetKind::toFile && plan.names.size() > 1) {
        return concatenate(plan);
    }

    int copied = 0;
    bool failed = false;
    char sourcePath[pathSize];
    char targetPath[pathSize];
    for (const SourceName& entry : plan.names) {
        dos::joinDosPath(plan.sourceDir, entry.name, sourcePath, sizeof sourcePath);
        targetPathFor(plan, entry.name, targetPath, sizeof targetPath);
        if (sameFile(sourcePath, targetPath)) {
            listName(plan, entry.name);
            say("File cannot be copied onto itself\r\n");
            failed = true;
            continue;
        }
        CopyResult result = copyInto(plan, &entry, 1, targetPath, sourcePath, sizeof sourcePath);
        if (result == CopyResult::copied) {
            ++copied;
            continue;
        }
        failed = true;
        if (reportFailure(result, sourcePath, targetPath)) {
            break;
        }
    }
    reportCount(copied);
    return failed || copied == 0 ? 1 : 0;
}

int runCopy(const Arguments& arguments) {
    if (arguments.count == 0) {
        say("Required parameter missing\r\n");
        return 1;
    }
    if (arguments.count > 2 || arguments.tooMany) {
        say("Too many parameters\r\n");
        return 1;
    }
    return copyFiles(arguments.words[0], arguments.count == 2 ? arguments.words[1] : nullptr);
}

}  // namespace command
