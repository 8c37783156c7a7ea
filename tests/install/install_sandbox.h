// A diskette folder with the suite's files (A:) and a hard-disk folder (C:), and the
// installer's expected texts, for tests that run the built INSTALL.
#pragma once

#include <string>
#include <vector>

#include "tests/support/sandbox.h"

namespace install_tests {

using testing_support::fileExists;
using testing_support::InputStage;
using testing_support::makeDirs;
using testing_support::readFile;
using testing_support::runBuilt;
using testing_support::runBuiltStaged;
using testing_support::RunResult;
using testing_support::writeFile;

// An AUTOEXEC.BAT whose PATH offers C:\DOS\ as the batch directory.
inline const std::string autoexecWithPath = "@ECHO OFF\r\nPATH C:\\DOS;C:\\UTIL\r\n";

class InstallSandbox {
public:
    // The diskette gets every name of the copy lists (each file's text names it),
    // ADRLOAD.EXE, two PDV files and an INFO.TXT of infoLines lines.
    explicit InstallSandbox(int infoLines = 45);
    std::string floppy() const { return dir_ / "floppy"; }
    std::string hd() const { return dir_ / "hd"; }
    std::string floppyFile(const std::string& name) const { return floppy() + "/" + name; }
    std::string hdFile(const std::string& name) const { return hd() + "/" + name; }
    void writeAutoexec(const std::string& bytes) const;
    void writeInfo(const std::vector<std::string>& lines) const;

    // INSTALL with these arguments, started in the diskette folder.
    testing_support::RunOptions options(std::vector<std::string> args, long long freeBytes = 10000000) const;
    // INSTALL run so, with these keys on standard input and then its end.
    RunResult run(std::vector<std::string> args, const std::string& keys, long long freeBytes = 10000000) const;

private:
    testing_support::TempDir dir_;
};

// The diskette's copy of a file, as the sandbox writes it.
std::string diskContents(const std::string& name);
std::string infoLine(int number);

// Texts of the installer, byte for byte.
std::string titleText();
std::string usageText();  // CR LF and the usage lines
std::string spaceText(unsigned long found);
std::string verifyText(char drive);
std::string subdirPromptText(char drive);
std::string abortText();
std::string batchIntroText();
std::string batchPromptText();
std::string completionText();
std::string releaseNotesText(const std::vector<std::string>& lines);  // pieces as given, paged
std::string copyEcho(const std::string& name, const std::string& destination);

}  // namespace install_tests
