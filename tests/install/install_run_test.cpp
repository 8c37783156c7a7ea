// The built INSTALL run as a user runs it: from the diskette folder as A:, onto a
// hard-disk folder as C:, keys on standard input.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/install/install_sandbox.h"
#include "tests/support/sandbox.h"

namespace install_tests {
namespace {

// Expected output of a run that gets past the space check and finds a PATH line in AUTOEXEC.BAT,
// ending with the drive question. The figure 10000000 matches the free space of a sandbox run that
// names none, so tests that pass their own figure or lack a PATH line build the text themselves.
std::string upToVerify(char drive = 'C') { return titleText() + spaceText(10000000) + "OK\r\n\n" + verifyText(drive); }

// ---- stops before anything is installed ----

struct UsageCase {
    const char* title;
    std::vector<std::string> args;
    // When false, ADRLOAD.EXE is deleted from the diskette folder before the run, so a well-formed
    // argument still ends in the usage text.
    bool withMarker;
};

TEST(InstallStops, UsageTextForABadArgumentOrTheWrongDiskette) {
    const UsageCase cases[] = {
        {"no argument", {}, true},
        {"three characters", {"c:\\"}, true},
        {"a long argument", {"drive"}, true},
        {"no ADRLOAD.EXE in the current directory", {"C:"}, false},
    };
    for (const UsageCase& c : cases) {
        InstallSandbox box;
        box.writeAutoexec(autoexecWithPath);
        if (!c.withMarker) std::remove(box.floppyFile("ADRLOAD.EXE").c_str());
        RunResult run = runBuilt("INSTALL", box.options(c.args));
        EXPECT_EQ(run.status, 1) << c.title;
        EXPECT_EQ(run.output, titleText() + usageText()) << c.title;
        // The usage exit must come before any directory is made on the hard disk.
        EXPECT_FALSE(fileExists(box.hdFile("QUILD"))) << c.title;
    }
}

TEST(InstallStops, MarkerIsLookedForInTheCurrentDirectory) {
    InstallSandbox box;
    makeDirs(box.floppyFile("SUB"));
    testing_support::RunOptions run = box.options({"C:"});
    // ADRLOAD.EXE still lies one level up in the diskette folder, so usage text here shows that
    // the parent directory is not searched.
    run.workingDir = box.floppyFile("SUB");
    RunResult result = runBuilt("INSTALL", run);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, titleText() + usageText());
}

// Q: and q are proper letters with no drive mapped. Counting from A as 0, "1" gives -16, an empty
// argument's terminating zero gives -65 and "[" gives 26, one past Z. The expected text has no
// space figures, so the drive must be refused before free space is reported.
TEST(InstallStops, DriveThatIsNotMappedComesBeforeTheSpaceCheck) {
    // An empty argument, and characters that name no letter, give drive numbers below
    // A: or past Z:.
    for (const char* arg : {"Q:", "q", "1:", "", "[", "\xe9:"}) {
        InstallSandbox box;
        RunResult run = runBuilt("INSTALL", box.options({arg}));
        EXPECT_EQ(run.status, 1) << arg;
        EXPECT_EQ(run.output, titleText() + "\r\nUnable to locate drive.  Installation not complete.\r\n\n") << arg;
    }
}

// 599999 is one byte short of the 600000 that ExactlyTheRequiredSpacePasses accepts; the two tests
// together pin the limit.
TEST(InstallStops, TooLittleSpaceEndsAfterTheFigures) {
    InstallSandbox box;
    box.writeAutoexec(autoexecWithPath);
    RunResult run = runBuilt("INSTALL", box.options({"C:"}, 599999));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, titleText() + spaceText(599999) + "   * Insufficient\r\nExiting ...");
    EXPECT_EQ(readFile(box.hdFile("AUTOEXEC.BAT")), autoexecWithPath);
}

TEST(InstallStops, DisketteAsTargetIsCheckedLikeAnyDrive) {
    InstallSandbox box;
    testing_support::RunOptions options = box.options({"a:"});
    // Overwrites the value of the first environment entry, which must therefore be the drive map
    // in what options() returns. The small free figure is put on A: alone, so seeing 599999 in the
    // output proves that the target drive was measured and not C:.
    options.env[0].second = "A=" + box.floppy() + ",free=599999;C=" + box.hd();
    RunResult run = runBuilt("INSTALL", options);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, titleText() + spaceText(599999) + "   * Insufficient\r\nExiting ...");
}

// The limit itself is enough: the output says OK and goes on to the drive question. The exit
// status is 1 only because the answer is N.
TEST(InstallStops, ExactlyTheRequiredSpacePasses) {
    InstallSandbox box;
    box.writeAutoexec(autoexecWithPath);
    RunResult run = box.run({"C:"}, "N", 600000);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, titleText() + spaceText(600000) + "OK\r\n\n" + verifyText('C') +
                              "\r\nRestart installation with correct drive designation.\r\n");
}

struct DriveArgCase {
    const char* arg;
    // A std::string rather than a char pointer, because one case holds zero bytes that would
    // otherwise end the keys early.
    std::string keys;
};

TEST(InstallStops, AnswerNoAfterAnyFormOfTheDriveArgument) {
    // The explicit length 10 in the last case keeps the bytes after the first zero. Each zero
    // introduces an extended key, so its following byte must be swallowed with it; only the final
    // n answers the question.
    const DriveArgCase cases[] = {
        {"C:", "N"}, {"c", "n"}, {"C", "N"}, {"cx", "N"},
        // Enter, Esc, other letters and extended keys (Alt-2's scan code is "y") are no answer
        {"C:", std::string("\r\033xq \0\x3b\0\x79n", 10)},
    };
    for (const DriveArgCase& c : cases) {
        InstallSandbox box;
        box.writeAutoexec(autoexecWithPath);
        RunResult run = box.run({c.arg}, c.keys);
        EXPECT_EQ(run.status, 1) << c.arg;
        EXPECT_EQ(run.output, upToVerify() + "\r\nRestart installation with correct drive designation.\r\n")
            << c.arg << " keys " << c.keys;
        EXPECT_FALSE(fileExists(box.hdFile("QUILD")));
    }
}

TEST(InstallStops, PathLineAddedBeforeTheAnswerNoStays) {
    InstallSandbox box;
    // The last line has no line end, so the installer has to supply one before the PATH line, or
    // the two would run together.
    box.writeAutoexec("@ECHO OFF\r\nPROMPT $P$G");
    RunResult run = box.run({"C:"}, "N");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, titleText() + spaceText(10000000) + "OK\r\n\n" + "   No path found.  Adding ... - Done\r\n\n" +
                              verifyText('C') + "\r\nRestart installation with correct drive designation.\r\n");
    EXPECT_EQ(readFile(box.hdFile("AUTOEXEC.BAT")), "@ECHO OFF\r\nPROMPT $P$G\r\nPATH = C:\\\r\n");
}

// An AUTOEXEC.BAT that is there but cannot be read, or cannot be added to: one line
// says so and the installation goes on without the PATH line.
TEST(InstallStops, AutoexecThatCannotBeReadOrChanged) {
    struct Case {
        const char* title;
        std::string target;  // what C:\AUTOEXEC.BAT links to
        std::string notice;
    };
    // The first target does not exist, so the link is present in the folder but opening it fails.
    // The second can be read but not written, even by root, which gets the run as far as trying to
    // add the line.
    const Case cases[] = {
        {"unreadable", "/nonexistent/AUTOEXEC.BAT", "\r\n   C:\\AUTOEXEC.BAT could not be read - PATH not checked\r\n"},
        {"read-only", "/proc/version", "   No path found.  Adding ... - C:\\AUTOEXEC.BAT could not be changed\r\n\n"},
    };
    for (const Case& c : cases) {
        std::string linked = readFile(c.target);
        // Upper-casing makes the search for PATH below ignore case. The unsigned char cast is
        // needed because toupper is undefined for negative values other than EOF.
        for (char& ch : linked) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        if (c.target == "/proc/version" && (!fileExists(c.target) || linked.find("PATH") != std::string::npos)) {
            continue;  // no such file here, or one whose text holds PATH
        }
        InstallSandbox box;
        std::filesystem::create_symlink(c.target, box.hdFile("AUTOEXEC.BAT"));
        RunResult run = box.run({"C:"}, "n");
        EXPECT_EQ(run.status, 1) << c.title;
        EXPECT_EQ(run.output, titleText() + spaceText(10000000) + "OK\r\n\n" + c.notice + verifyText('C') +
                                  "\r\nRestart installation with correct drive designation.\r\n")
            << c.title;
    }
}

TEST(InstallStops, EscInTheSubdirectoryFieldAborts) {
    InstallSandbox box;
    box.writeAutoexec(autoexecWithPath);
    RunResult run = box.run({"C:"}, "yNEW\033");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, upToVerify() + subdirPromptText('C') + abortText());
    EXPECT_FALSE(fileExists(box.hdFile("QUILD")));
    // Typed characters are added to the \QUILD already in the field, so NEW would make QUILDNEW;
    // neither name may exist after Esc.
    EXPECT_FALSE(fileExists(box.hdFile("QUILDNEW")));
}

struct EndCase {
    const char* title;
    std::string keys;
    std::string outputEnd;  // what stands just before the abort text
};

TEST(InstallStops, EndOfInputIsAControlBreak) {
    // One case for each prompt where input can run out. In the second, \NEW has been typed but is
    // absent from the expected text, since typed characters do not appear in the captured output.
    const EndCase cases[] = {
        {"at the drive prompt", "", verifyText('C')},
        {"in the subdirectory field", "Y\\NEW", subdirPromptText('C')},
        {"in the batch directory field", "Y\r", "      Batch Dir => "},
    };
    for (const EndCase& c : cases) {
        InstallSandbox box;
        box.writeAutoexec(autoexecWithPath);
        RunResult run = box.run({"C:"}, c.keys);
        EXPECT_EQ(run.status, 1) << c.title;
        std::string expectedEnd = c.outputEnd + abortText();
        // Without this check a shorter output would make the subtraction below wrap round, and
        // substr would throw instead of reporting the case.
        ASSERT_GE(run.output.size(), expectedEnd.size()) << c.title << run.output;
        EXPECT_EQ(run.output.substr(run.output.size() - expectedEnd.size()), expectedEnd) << c.title;
        // First and last occurrence at the same position means the abort message was not printed
        // twice.
        EXPECT_EQ(run.output.find("Aborting"), run.output.rfind("Aborting")) << c.title;
    }
}

// The second stage waits for text that does not come, which keeps the input from closing. That
// matters because end of input gives the same abort text, and would hide a Ctrl-C that had no
// effect.
TEST(InstallStops, CtrlCWhileWaitingForAKey) {
    InstallSandbox box;
    box.writeAutoexec(autoexecWithPath);
    // The input stays open: the break alone ends the run.
    RunResult run = runBuiltStaged("INSTALL", box.options({"C:"}),
                              {{verifyText('C'), "\x03"}, {"never shown", ""}});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, upToVerify() + abortText());
}

TEST(InstallStops, DirectoryThatCannotBeMade) {
    InstallSandbox box;
    box.writeAutoexec(autoexecWithPath);
    // Six backspaces erase the six characters of the offered \QUILD before the new name is typed.
    // Making \NO\SUCH then fails because its parent \NO does not exist and is not created on the
    // way.
    RunResult run = box.run({"C:"}, "Y\b\b\b\b\b\b\\NO\\SUCH\r");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, upToVerify() + subdirPromptText('C') + "\r\n\n   Creating directory C:\\NO\\SUCH\r\n" +
                              "\r\nError creating or locating directory.  Review name, consult\r\n"
                              "your DOS manual, and try again.\r\n");
}

}  // namespace
}  // namespace install_tests
