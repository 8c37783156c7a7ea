#include "command/copy_command.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "command/devices.h"
#include "command/line_input.h"
#include "command/matching_files.h"
#include "command/messages.h"
#include "command/output.h"
#include "command/path_queries.h"
#include "dos/breaks.h"
#include "dos/dos_names.h"
#include "dos/drives.h"
#include "dos/files.h"
#include "dos/printer.h"

namespace command {

namespace {

struct SourceFile {
    char path[pathSize];  // as the user gave its directory, with the name found
};

enum class TargetKind { intoDirectory, toFile, byPattern, toDevice };

struct CopyPlan {
    bool listNames;  // the source named more than one file, as DOS lists them
    bool joined;     // "+" named the files to join
    std::vector<SourceFile> sources;
    TargetKind kind;
    Device device;
    char targetDir[pathSize];
    char targetName[pathSize];  // the file, or the rename pattern
};

enum class CopyResult { copied, sourceUnreadable, targetUncreatable, targetUnwritable };

void reportCount(int copied) { sayf(messages::filesCopied, copied); }

bool driveExists(const char* path) {
    if (path[0] == '/') {
        return true;
    }
    return dos::driveMapped(driveOfPath(path));
}

const char* nameOf(const char* path) { return path + dos::directoryPartLength(path); }

// Adds the files one source pattern names to the plan; false when it matches none.
bool addSources(const char* source, CopyPlan* plan) {
    char directory[pathSize];
    char pattern[pathSize];
    bool wholeDirectory = !dos::hasWildcard(source) && isDirectory(source);
    if (wholeDirectory) {
        dos::joinDosPath(source, "", directory, sizeof directory);
        dos::joinDosPath(source, "*.*", pattern, sizeof pattern);
    } else {
        std::snprintf(directory, sizeof directory, "%.*s", static_cast<int>(dos::directoryPartLength(source)), source);
        std::snprintf(pattern, sizeof pattern, "%s", source);
    }
    bool several = wholeDirectory || dos::hasWildcard(source);
    plan->listNames = plan->listNames || several;
    // A hidden file is copied only when it is named exactly.
    std::vector<FoundName> found = matchingFiles(pattern, several ? 0 : dos::attrHidden);
    for (const FoundName& entry : found) {
        SourceFile file{};
        dos::joinDosPath(directory, entry.name, file.path, sizeof file.path);
        plan->sources.push_back(file);
    }
    return !found.empty();
}

void planTarget(const char* target, CopyPlan* plan) {
    plan->device = target != nullptr ? deviceNamed(target) : Device::none;
    if (plan->device != Device::none) {
        plan->kind = TargetKind::toDevice;
        return;
    }
    if (target == nullptr || target[0] == '\0') {
        plan->kind = TargetKind::intoDirectory;
        std::snprintf(plan->targetDir, sizeof plan->targetDir, "%s", dos::currentDosDir(dos::getDrive()).c_str());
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
    const char* last = nameOf(plan->targetName);
    if (length > 0 && plan->targetName[length - 1] == '.' && std::strcmp(last, ".") != 0 &&
        std::strcmp(last, "..") != 0) {
        plan->targetName[length - 1] = '\0';
    }
}

void targetPathFor(const CopyPlan& plan, const char* sourcePath, char* out, std::size_t size) {
    switch (plan.kind) {
    case TargetKind::intoDirectory:
        dos::joinDosPath(plan.targetDir, nameOf(sourcePath), out, size);
        return;
    case TargetKind::byPattern: {
        char name[pathSize];
        dos::applyNamePattern(nameOf(sourcePath), plan.targetName, name, sizeof name);
        dos::joinDosPath(plan.targetDir, name, out, size);
        return;
    }
    case TargetKind::toFile:
    case TargetKind::toDevice:
        std::snprintf(out, size, "%s", plan.targetName);
        return;
    }
}

void listName(const CopyPlan& plan, const char* path) {
    if (!plan.listNames) {
        return;
    }
    char shown[pathSize];
    dos::harmlessNameCopy(path, shown, sizeof shown);
    if (shown[0] != '/') {
        dos::upperCaseAscii(shown);
    }
    sayf("%s\r\n", shown);
}

CopyResult resultOf(dos::AppendResult appended) {
    switch (appended) {
    case dos::AppendResult::appended: return CopyResult::copied;
    case dos::AppendResult::sourceUnreadable: return CopyResult::sourceUnreadable;
    case dos::AppendResult::targetUnwritable: return CopyResult::targetUnwritable;
    }
    return CopyResult::targetUnwritable;
}

// DOS will not write over a read-only file; the replacing open would.
bool isReadOnlyFile(const char* path) {
    dos::FindData found{};
    return dos::findFirst(path, dos::attrHidden, &found) == 0 && (found.attrib & dos::attrReadOnly) != 0;
}

// Copies count sources, in order, into one target file. The target is replaced only
// when everything was written: a copy that fails or is interrupted leaves the old
// file (or none) in place, never a part that looks like a good copy. failedSource
// ends up naming the last source tried. count is at least 1.
CopyResult copyInto(const CopyPlan& plan, const SourceFile* sources, std::size_t count, const char* targetPath,
                    const char** failedSource) {
    // DOS names each source before it tries it, the target's failures included
    *failedSource = sources[0].path;
    listName(plan, sources[0].path);
    if (isReadOnlyFile(targetPath)) {
        return CopyResult::targetUncreatable;
    }
    dos::FileHandle out(dos::openFileReplacing(targetPath));
    if (!out) {
        return CopyResult::targetUncreatable;
    }
    for (std::size_t i = 0; i < count; ++i) {
        *failedSource = sources[i].path;
        if (i > 0) {
            listName(plan, sources[i].path);
        } else {
            // a copied program must still start; the outcome is not examined
            dos::takePermissionsOf(out.get(), sources[i].path);
        }
        CopyResult result = resultOf(dos::appendFileContents(out.get(), sources[i].path));
        if (result != CopyResult::copied) {
            return result;  // the handle abandons the part written
        }
    }
    return dos::closeFile(out.release()) == 0 ? CopyResult::copied : CopyResult::targetUnwritable;
}

// Reports a failed copy of one file; true when the rest cannot go on either.
bool reportFailure(CopyResult result, const char* sourcePath, const char* targetPath) {
    switch (result) {
    case CopyResult::copied:
        return false;
    case CopyResult::sourceUnreadable:
        sayNamed(messages::accessDeniedNamed, sourcePath);
        return false;
    case CopyResult::targetUncreatable:
        sayNamed(messages::fileCreationErrorNamed, targetPath);
        return false;
    case CopyResult::targetUnwritable:
        say(messages::insufficientDiskSpace);
        return true;
    }
    return false;
}

// Several files into one: DOS joins them, in the order named and found, into the
// target. The first of them may be the target itself ("COPY A+B" adds B to A).
int concatenate(const CopyPlan& plan) {
    for (std::size_t i = 0; i < plan.sources.size(); ++i) {
        bool firstIsTarget = i == 0 && plan.joined;
        if (!firstIsTarget && sameFile(plan.sources[i].path, plan.targetName)) {
            // writing the target would destroy one of the files being joined
            say(messages::copiedOntoItself);
            reportCount(0);
            return 1;
        }
    }
    const char* failedSource = nullptr;
    CopyResult result = copyInto(plan, plan.sources.data(), plan.sources.size(), plan.targetName, &failedSource);
    if (result != CopyResult::copied) {
        reportFailure(result, failedSource, plan.targetName);
        reportCount(0);
        return 1;
    }
    reportCount(1);
    return 0;
}

// The bytes of a file as a device takes them: the screen and the printer get the
// text up to DOS's end-of-file mark, the null device nothing. A source whose read
// fails part way is not copied: the printer gets none of it.
CopyResult pourIntoDevice(const char* sourcePath, Device device, std::string* printed) {
    dos::FileHandle in(dos::openFile(sourcePath, "rb"));
    if (!in) {
        return CopyResult::sourceUnreadable;
    }
    std::string forPrinter;
    bool markMet = false;  // the text is whole whatever follows the mark
    char block[4096];
    int count;
    while (!markMet && (count = dos::readBytes(in.get(), block, sizeof block)) > 0) {
        dos::checkBreak();
        const void* mark = std::memchr(block, 26, static_cast<std::size_t>(count));
        int shown = mark != nullptr ? static_cast<int>(static_cast<const char*>(mark) - block) : count;
        if (device == Device::con) {
            sayBytes(block, shown);
        } else if (device == Device::prn) {
            forPrinter.append(block, static_cast<std::size_t>(shown));
        }
        markMet = mark != nullptr && device != Device::nul;
    }
    if (!markMet && dos::fileReadFailed(in.get())) {
        return CopyResult::sourceUnreadable;
    }
    printed->append(forPrinter);
    return CopyResult::copied;
}

int copyToDevice(const CopyPlan& plan) {
    if (plan.device == Device::prn && !dos::printerInstalled()) {
        say(messages::writeFaultPrinter);
        reportCount(0);
        return 1;
    }
    std::string printed;
    int copied = 0;
    bool failed = false;
    for (const SourceFile& source : plan.sources) {
        listName(plan, source.path);
        CopyResult result = pourIntoDevice(source.path, plan.device, &printed);
        if (result == CopyResult::copied) {
            ++copied;
        } else {
            reportFailure(result, source.path, "");
            failed = true;
        }
    }
    if (plan.device == Device::prn && !printed.empty() && !dos::printText(printed.data(), printed.size())) {
        say(messages::writeFaultPrinter);
        reportCount(0);
        return 1;
    }
    // lines joined into one target count as one file, as DOS counts them
    reportCount(plan.joined && copied > 0 ? 1 : copied);
    return failed || copied == 0 ? 1 : 0;
}

// COPY CON FILE: the lines typed, until a Ctrl-Z (shown as ^Z) or F6 ends them, or the
// input ends.
int copyFromConsole(const char* target) {
    if (target == nullptr || target[0] == '\0') {
        say(messages::requiredParameterMissing);
        return 1;
    }
    Device device = deviceNamed(target);
    std::string text = readConsoleText();
    if (device == Device::con) {
        sayBytes(text.data(), static_cast<int>(text.size()));
    } else if (device == Device::prn) {
        if (!dos::printerInstalled() || !dos::printText(text.data(), text.size())) {
            say(messages::writeFaultPrinter);
            reportCount(0);
            return 1;
        }
    } else if (device == Device::none) {
        dos::FileHandle out(isReadOnlyFile(target) ? nullptr : dos::openFileReplacing(target));
        if (!out) {
            sayNamed(messages::fileCreationErrorNamed, target);
            reportCount(0);
            return 1;
        }
        int length = static_cast<int>(text.size());
        if (dos::writeBytes(out.get(), text.data(), length) != length || dos::closeFile(out.release()) != 0) {
            say(messages::insufficientDiskSpace);
            reportCount(0);
            return 1;
        }
    }
    reportCount(1);
    return 0;
}

// The source patterns of "A+B+C".
std::vector<std::string> joinedParts(const char* source) {
    std::vector<std::string> parts;
    for (const char* at = source;;) {
        const char* plus = std::strchr(at, '+');
        std::string part = plus != nullptr ? std::string(at, static_cast<std::size_t>(plus - at)) : std::string(at);
        if (!part.empty()) {
            parts.push_back(part);
        }
        if (plus == nullptr) {
            return parts;
        }
        at = plus + 1;
    }
}

int copyFromDevice(Device device, const char* source, const char* target) {
    if (device == Device::con) {
        return copyFromConsole(target);
    }
    if (device == Device::nul && target != nullptr && target[0] != '\0' && deviceNamed(target) == Device::none &&
        !isDirectory(target)) {
        // the null device reads as nothing: an empty file
        dos::FileHandle out(isReadOnlyFile(target) ? nullptr : dos::openFileReplacing(target));
        if (!out || dos::closeFile(out.release()) != 0) {
            sayNamed(messages::fileCreationErrorNamed, target);
            reportCount(0);
            return 1;
        }
        reportCount(1);
        return 0;
    }
    if (device == Device::nul && target != nullptr && deviceNamed(target) != Device::none) {
        reportCount(1);
        return 0;
    }
    sayNamed(messages::fileNotFoundNamed, source);
    reportCount(0);
    return 1;
}

}  // namespace

int copyFiles(const char* source, const char* target) {
    Device sourceDevice = deviceNamed(source);
    if (sourceDevice != Device::none) {
        return copyFromDevice(sourceDevice, source, target);
    }
    std::vector<std::string> parts = joinedParts(source);
    bool joined = std::strchr(source, '+') != nullptr;
    bool targetGiven = target != nullptr && target[0] != '\0';
    for (const std::string& part : parts) {
        if (!driveExists(part.c_str())) {
            say(messages::invalidDrive);
            return 1;
        }
    }
    if (parts.empty() || (targetGiven && deviceNamed(target) == Device::none && !driveExists(target))) {
        say(parts.empty() ? messages::requiredParameterMissing : messages::invalidDrive);
        return 1;
    }
    CopyPlan plan{};
    plan.joined = joined;
    for (const std::string& part : parts) {
        if (!addSources(part.c_str(), &plan)) {
            sayNamed(messages::fileNotFoundNamed, part.c_str());
            if (!joined) {
                reportCount(0);
                return 1;
            }
        }
    }
    if (plan.sources.empty()) {
        reportCount(0);
        return 1;
    }
    if (joined && !targetGiven) {
        // "COPY A+B" joins into the first file named
        plan.kind = TargetKind::toFile;
        std::snprintf(plan.targetName, sizeof plan.targetName, "%s", plan.sources[0].path);
        plan.listNames = true;
        return concatenate(plan);
    }
    planTarget(target, &plan);
    if (plan.kind == TargetKind::toDevice) {
        return copyToDevice(plan);
    }
    if (plan.kind == TargetKind::toFile && (plan.sources.size() > 1 || joined)) {
        plan.listNames = plan.listNames || joined;
        return concatenate(plan);
    }

    int copied = 0;
    bool failed = false;
    char targetPath[pathSize];
    for (const SourceFile& entry : plan.sources) {
        targetPathFor(plan, entry.path, targetPath, sizeof targetPath);
        if (sameFile(entry.path, targetPath)) {
            listName(plan, entry.path);
            say(messages::copiedOntoItself);
            failed = true;
            continue;
        }
        const char* failedSource = nullptr;
        CopyResult result = copyInto(plan, &entry, 1, targetPath, &failedSource);
        if (result == CopyResult::copied) {
            ++copied;
            continue;
        }
        failed = true;
        if (reportFailure(result, failedSource, targetPath)) {
            break;
        }
    }
    reportCount(copied);
    return failed || copied == 0 ? 1 : 0;
}

int runCopy(const Arguments& arguments) {
    // "A + B", "A+ B" and "A +B" are all one source
    std::vector<std::string> items;
    for (int i = 0; i < arguments.count; ++i) {
        std::string word = arguments.words[i];
        bool joinsBefore = !items.empty() && (word[0] == '+' || items.back().back() == '+');
        if (joinsBefore) {
            items.back() += word;
        } else {
            items.push_back(word);
        }
    }
    if (items.empty()) {
        say(messages::requiredParameterMissing);
        return 1;
    }
    if (items.size() > 2 || arguments.tooMany) {
        say(messages::tooManyParameters);
        return 1;
    }
    return copyFiles(items[0].c_str(), items.size() == 2 ? items[1].c_str() : nullptr);
}

}  // namespace command
