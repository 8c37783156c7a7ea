// Complete installations with the built INSTALL: what it copies, the batch files, the
// setup record, the release notes pager, and standard output byte for byte.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/install/install_sandbox.h"
#include "tests/support/sandbox.h"

namespace install_tests {
namespace {

// Each test lays out a diskette and a hard disk in a sandbox, runs the built INSTALL on them with
// keys sent through a pipe, and then checks the exit status, the output and the files. The helpers
// below compose the expected texts and file contents. Output is mostly compared in three parts: an
// exact beginning, the copy echoes in order, and an exact end, since the command interpreter may
// print its own messages between the echoes. The number of Enters in a script depends on the
// setup, because the batch directory is asked for only when an AUTOEXEC.BAT exists.
const std::string pausePrompt = "Press a key when ready ...";
// These are the names as the COPY commands give them, so RNDL. has its dot and *.PDV is a pattern
// that counts as one copy. ADDRESS.PBK is not among them because it is copied only when the
// destination has none.
const char* const alwaysCopied[] = {"RNDL.COM", "RNDL.", "DEFAULT.PBF", "RNDLHLP.BIN", "QUILDTUP.BIN",
                                    "*.PDV", "RONDELLA.DOC", "GLIMPSER.EXE", "INFO.TXT", "READ.ME"};
// What those commands leave on the disk: the pattern has become two files and RNDL has lost its
// dot. INFO.TXT is left out because its contents depend on the sandbox, so it is compared with the
// diskette's copy instead.
const char* const copiedFiles[] = {"RNDL.COM", "RNDL", "DEFAULT.PBF", "RNDLHLP.BIN", "QUILDTUP.BIN", "FIRST.PDV",
                                   "SECOND.PDV", "RONDELLA.DOC", "GLIMPSER.EXE", "READ.ME"};

std::string record(char fill) {
    std::string bytes;
    // The record has 109 bytes, so the last slot set by enabled(), offset 108, is its final byte.
    for (int i = 0; i < 109; ++i) bytes += static_cast<char>(fill + i % 5);
    return bytes;
}

std::string enabled(std::string bytes) {
    for (int offset : {100, 101, 107, 108}) bytes[static_cast<std::size_t>(offset)] = 1;
    return bytes;
}

std::string programBatch(const std::string& subdir) { return "C:\r\ncd " + subdir + "\r\nRNDL.COM %1"; }

std::string askitBatch(const std::string& subdir) {
    // For an installation in the root, subdir is a single backslash, so the paths come out as
    // "C:\\" with two.
    std::string at = "C:" + subdir + "\\";
    return "echo off\r\nif .%1 == . goto noname\r\n" + at + "GLIMPSER.EXE %1 " + at + "ADDRESS.PBK\r\n" +
           "goto end\r\n:noname\r\n" + at + "GLIMPSER.EXE * " + at + "ADDRESS.PBK\r\n:end\r\necho on";
}

std::vector<std::string> infoPieces(int lines) {
    std::vector<std::string> pieces;
    for (int i = 1; i <= lines; ++i) pieces.push_back(infoLine(i) + "\r\n");
    return pieces;
}

// Everything printed before the subdirectory is edited, for a target with an AUTOEXEC.BAT. A test
// whose disk has none builds its own beginning, because a notice comes in between.
std::string upToSubdirField() {
    return titleText() + spaceText(10000000) + "OK\r\n\n" + verifyText('C') + subdirPromptText('C');
}

std::string batchFilesText(const std::string& batchDir) {
    return batchIntroText() + batchPromptText() + "\r\n\n" + "   Creating " + batchDir + "RONDELLA.BAT  - done\r\n\r\n" +
           "   Creating " + batchDir + "ASKIT.BAT  - done\r\n\r\n";
}

// The copy echoes stand in order, each but the first after the CR that ends the one
// before; what COMMAND reports between them is its own.
void expectCopyEchoes(const std::string& output, const std::vector<std::string>& names, const std::string& to) {
    const std::string copying = "   Copying files to destination \r\n";
    std::size_t at = output.find(copying);
    // A fatal assertion leaves only this helper; the calling test goes on with its later checks.
    ASSERT_NE(at, std::string::npos);
    at += copying.size();
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::string echo = copyEcho(names[i], to);
        // Searching from the end of the previous echo makes the order count: a name echoed too
        // early is not found.
        std::size_t found = output.find(echo, at);
        ASSERT_NE(found, std::string::npos) << names[i];
        // Nothing may come between the heading and the first echo.
        if (i == 0)
            EXPECT_EQ(found, at);
        else
            EXPECT_EQ(output[found - 1], '\r') << names[i];
        at = found + echo.size();
    }
}

std::vector<std::string> alwaysCopiedNames() { return {std::begin(alwaysCopied), std::end(alwaysCopied)}; }

// The full course of an installation: the subdirectory and its setup record exist beforehand, the
// batch files go to the PATH directory, and the notes are long enough to pause.
TEST(CompleteInstallation, IntoAnExistingDirectoryWithPagedReleaseNotes) {
    InstallSandbox box;
    box.writeAutoexec(autoexecWithPath);
    makeDirs(box.hdFile("DOS"));
    makeDirs(box.hdFile("QUILD"));
    writeFile(box.hdFile("QUILD/SELPREFS.DAT"), record('a'));
    // The diskette's programs are programs on the hard disk too.
    ::chmod(box.floppyFile("GLIMPSER.EXE").c_str(), 0755);

    RunResult run = runBuiltStaged("INSTALL", box.options({"C:"}), {{"", "Y\r\r"}, {pausePrompt, " "}, {pausePrompt, "x"}});
    ASSERT_EQ(run.status, 0) << run.output;

    std::string head = upToSubdirField() + "\r\n\n   Beginning installation to existing C:\\QUILD\r\n\n" +
                       "   Copying files to destination \r\n";
    EXPECT_EQ(run.output.substr(0, head.size()), head);
    std::vector<std::string> names = alwaysCopiedNames();
    // There is no phone book at the destination yet, so its copy comes last.
    names.push_back("ADDRESS.PBK");
    expectCopyEchoes(run.output, names, "C:\\QUILD");
    // With no phone book or selector there beforehand, QUILD.EXE is not copied; the reinstallation
    // tests show the opposite.
    EXPECT_EQ(run.output.find("QUILD.EXE  "), std::string::npos);

    std::string tail = batchFilesText("C:\\DOS\\") + releaseNotesText(infoPieces(45)) + completionText();
    // Without this check a shorter output would make the unsigned subtraction below wrap, and
    // substr would throw.
    ASSERT_GE(run.output.size(), tail.size());
    EXPECT_EQ(run.output.substr(run.output.size() - tail.size()), tail);
    std::size_t batchAt = run.output.find(batchIntroText());
    ASSERT_NE(batchAt, std::string::npos);
    EXPECT_EQ(run.output[batchAt - 1], '\r');  // the last copy's CR

    for (const char* name : copiedFiles) EXPECT_EQ(readFile(box.hdFile("QUILD/") + name), diskContents(name)) << name;
    EXPECT_EQ(readFile(box.hdFile("QUILD/ADDRESS.PBK")), diskContents("ADDRESS.PBK"));
    EXPECT_EQ(readFile(box.hdFile("QUILD/INFO.TXT")), readFile(box.floppyFile("INFO.TXT")));
    EXPECT_FALSE(fileExists(box.hdFile("QUILD/QUILD.EXE")));
    EXPECT_FALSE(fileExists(box.hdFile("QUILD/ADRLOAD.EXE")));
    struct stat finder;
    ASSERT_EQ(::stat(box.hdFile("QUILD/GLIMPSER.EXE").c_str(), &finder), 0);
    // The copied program must keep the executable mode set on the diskette above, not just its
    // bytes.
    EXPECT_EQ(finder.st_mode & 0777, 0755u);

    EXPECT_EQ(readFile(box.hdFile("DOS/RONDELLA.BAT")), programBatch("\\QUILD"));
    EXPECT_EQ(readFile(box.hdFile("DOS/ASKIT.BAT")), askitBatch("\\QUILD"));
    EXPECT_EQ(readFile(box.hdFile("QUILD/SELPREFS.DAT")), enabled(record('a')));
    EXPECT_EQ(readFile(box.hdFile("QUILD/selprefs.bak")), record('a'));
    // AUTOEXEC.BAT already has a PATH line, so nothing may be added to it.
    EXPECT_EQ(readFile(box.hdFile("AUTOEXEC.BAT")), autoexecWithPath);
}

TEST(CompleteInstallation, WithoutACommandInterpreterTheStepsGoOn) {
    // COMSPEC unset, and COMSPEC naming nothing that can start.
    for (const char* comspec : {"", "/nonexistent/COMMAND"}) {
        SCOPED_TRACE(comspec);
        // The argument is the number of lines in the release notes; three lines need no pause, so
        // the keys can be sent all at once.
        InstallSandbox box(3);
        box.writeAutoexec(autoexecWithPath);
        makeDirs(box.hdFile("DOS"));
        testing_support::RunOptions options = box.options({"C:"});
        // Replaces the value of the second environment entry that the sandbox prepares, so this
        // depends on COMSPEC being in that place.
        options.env[1].second = comspec;
        options.input = "Y\r\r";
        RunResult run = runBuilt("INSTALL", options);
        // Each copy says it could not be made, and the installation goes on; at the
        // end the count of files not copied, and a failure's exit status.
        ASSERT_EQ(run.status, 1) << run.output;
        const std::string notCopied = "- no command interpreter (COMSPEC); not copied\r\n\r";
        // Ten fixed names and the phone book make the 11 failed copies reported at the end.
        std::string copies;
        for (const std::string& name : alwaysCopiedNames()) copies += copyEcho(name, "C:\\QUILD") + notCopied;
        copies += copyEcho("ADDRESS.PBK", "C:\\QUILD") + notCopied;
        // No interpreter runs and so none adds messages, which allows the whole output to be
        // compared at once.
        EXPECT_EQ(run.output, upToSubdirField() + "\r\n\n   Creating directory C:\\QUILD\r\n" +
                                  "   Copying files to destination \r\n" + copies + batchFilesText("C:\\DOS\\") +
                                  releaseNotesText(infoPieces(3)) + "\r\n\r\n   11 files were not copied" +
                                  completionText());
        EXPECT_FALSE(fileExists(box.hdFile("QUILD/RNDL.COM")));
        // The batch files are written without the interpreter, so they are complete even though no
        // program was copied.
        EXPECT_EQ(readFile(box.hdFile("DOS/ASKIT.BAT")), askitBatch("\\QUILD"));
    }
}

TEST(CompleteInstallation, WithoutAutoexecNoBatchFilesAreWritten) {
    InstallSandbox box(3);
    // The drive and the answer are accepted in lower case. One Enter is enough, because without
    // AUTOEXEC.BAT there is no batch directory to ask for.
    RunResult run = box.run({"c"}, "y\r");
    ASSERT_EQ(run.status, 0) << run.output;
    // The notice shows the drive as it was typed, c:\, while the later texts use the capital
    // letter.
    std::string head = titleText() + spaceText(10000000) + "OK\r\n\n" + "\r\n   No autoexec.bat file found on c:\\\r\n" +
                       "   NOTE: Batch files for RONDELLA and ASKIT will NOT be installed\r\n" + verifyText('C') +
                       subdirPromptText('C') + "\r\n\n   Creating directory C:\\QUILD\r\n" +
                       "   Copying files to destination \r\n";
    EXPECT_EQ(run.output.substr(0, head.size()), head);
    std::string tail = batchIntroText() + "\r\n Batch files will NOT be installed because the file C:\\AUTOEXEC.BAT\r\n" +
                       " was not located.\r\n\n" + releaseNotesText(infoPieces(3)) + completionText();
    ASSERT_GE(run.output.size(), tail.size());
    EXPECT_EQ(run.output.substr(run.output.size() - tail.size()), tail);
    EXPECT_TRUE(fileExists(box.hdFile("QUILD/RNDL.COM")));
    // The installer must not create the missing AUTOEXEC.BAT just to add a PATH line.
    EXPECT_FALSE(fileExists(box.hdFile("AUTOEXEC.BAT")));
    for (const std::string& where : {box.hd(), box.floppy(), box.hdFile("QUILD")})
        EXPECT_FALSE(fileExists(where + "/RONDELLA.BAT") || fileExists(where + "/ASKIT.BAT")) << where;
}

// The phone book holds the user's data and survives, whereas older programs are replaced. The
// setup record is updated, but the backup from an earlier installation stays, because it holds the
// record before any change.
TEST(CompleteInstallation, ReinstallationKeepsThePhoneBookAndTheFirstBackup) {
    InstallSandbox box(3);
    box.writeAutoexec(autoexecWithPath);
    makeDirs(box.hdFile("DOS"));
    makeDirs(box.hdFile("QUILD"));
    writeFile(box.hdFile("QUILD/ADDRESS.PBK"), "the user's own phone book\r\n");
    writeFile(box.hdFile("QUILD/QUILD.EXE"), "an older selector");
    writeFile(box.hdFile("QUILD/RNDL.COM"), "an older phone book manager");
    writeFile(box.hdFile("QUILD/SELPREFS.DAT"), record('b'));
    writeFile(box.hdFile("QUILD/SELPREFS.BAK"), record('a'));

    RunResult run = box.run({"C:"}, "Y\r\r");
    ASSERT_EQ(run.status, 0) << run.output;
    expectCopyEchoes(run.output, alwaysCopiedNames(), "C:\\QUILD");
    // Joining the notice and the QUILD.EXE echo in one search proves that they follow each other
    // directly, with no attempt to copy the phone book in between.
    std::size_t notice = run.output.find("\r   ADDRESS.PBK exists; file not copied\r\n\n" + copyEcho("QUILD.EXE", "C:\\QUILD"));
    EXPECT_NE(notice, std::string::npos) << run.output;
    EXPECT_EQ(run.output.find(copyEcho("ADDRESS.PBK", "C:\\QUILD")), std::string::npos);

    EXPECT_EQ(readFile(box.hdFile("QUILD/ADDRESS.PBK")), "the user's own phone book\r\n");
    EXPECT_EQ(readFile(box.hdFile("QUILD/QUILD.EXE")), diskContents("QUILD.EXE"));
    EXPECT_EQ(readFile(box.hdFile("QUILD/RNDL.COM")), diskContents("RNDL.COM"));
    EXPECT_EQ(readFile(box.hdFile("QUILD/SELPREFS.BAK")), record('a'));
    EXPECT_EQ(readFile(box.hdFile("QUILD/SELPREFS.DAT")), enabled(record('b')));
}

struct RootCase {
    const char* title;
    std::string fieldKeys;
};

TEST(CompleteInstallation, RootOfTheTargetAsInstallationDirectory) {
    const RootCase cases[] = {
        {"emptied field", "\b\b\b\b\b\b\r"},
        {"a lone backslash", "\b\b\b\b\b\r"},
    };
    for (const RootCase& c : cases) {
        InstallSandbox box(3);
        box.writeAutoexec(autoexecWithPath);
        makeDirs(box.hdFile("DOS"));
        writeFile(box.hdFile("SELPREFS.DAT"), record('r'));
        RunResult run = box.run({"C:"}, "Y" + c.fieldKeys + "\r");
        ASSERT_EQ(run.status, 0) << c.title << run.output;
        // A root directory is there already, so the text speaks of an existing directory and none
        // is created.
        std::string head = upToSubdirField() + "\r\n\n   Beginning installation to existing C:\\\r\n\n" +
                           "   Copying files to destination \r\n";
        EXPECT_EQ(run.output.substr(0, head.size()), head) << c.title;
        std::vector<std::string> names = alwaysCopiedNames();
        names.push_back("ADDRESS.PBK");
        expectCopyEchoes(run.output, names, "C:\\");
        for (const char* name : copiedFiles) EXPECT_EQ(readFile(box.hdFile(name)), diskContents(name)) << name;
        EXPECT_EQ(readFile(box.hdFile("DOS/RONDELLA.BAT")), programBatch("\\")) << c.title;
        EXPECT_EQ(readFile(box.hdFile("DOS/ASKIT.BAT")), askitBatch("\\")) << c.title;
        // The doubled backslash is expected in the root; askitBatch builds it too, and this line
        // spells it out literally.
        EXPECT_NE(readFile(box.hdFile("DOS/ASKIT.BAT")).find("C:\\\\GLIMPSER.EXE %1 C:\\\\ADDRESS.PBK"), std::string::npos);
        EXPECT_EQ(readFile(box.hdFile("SELPREFS.DAT")), enabled(record('r'))) << c.title;
        EXPECT_EQ(readFile(box.hdFile("selprefs.bak")), record('r')) << c.title;
    }
}

TEST(CompleteInstallation, RootReinstallationKeepsThePhoneBookThere) {
    InstallSandbox box(3);
    writeFile(box.hdFile("ADDRESS.PBK"), "the user's own phone book\r\n");
    writeFile(box.hdFile("QUILD.EXE"), "an older selector");
    // There is no AUTOEXEC.BAT in this sandbox, so no Enter for a batch directory follows.
    RunResult run = box.run({"C:"}, "Y\b\b\b\b\b\b\r");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("\r   ADDRESS.PBK exists; file not copied\r\n\n" + copyEcho("QUILD.EXE", "C:\\")),
              std::string::npos)
        << run.output;
    EXPECT_EQ(readFile(box.hdFile("ADDRESS.PBK")), "the user's own phone book\r\n");
    EXPECT_EQ(readFile(box.hdFile("QUILD.EXE")), diskContents("QUILD.EXE"));
}

// Five Backspaces leave "\", and typing PIM_.2 makes it "\PIM2" because two of the characters are
// refused. Left puts the cursor on the 2 and X replaces it, giving "\PIMX"; the two Enters accept
// both fields. The length of 17 is needed because the Left key contains a zero byte.
TEST(CompleteInstallation, EditedSubdirectoryIsUsedEverywhere) {
    InstallSandbox box(3);
    box.writeAutoexec(autoexecWithPath);
    makeDirs(box.hdFile("DOS"));
    // "_" and "." cannot be typed; Left and a letter replace
    RunResult run = box.run({"C:"}, std::string("Y\b\b\b\b\bPIM_.2\0\x4bX\r\r", 17));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("\r\n\n   Creating directory C:\\PIMX\r\n"), std::string::npos) << run.output;
    EXPECT_EQ(readFile(box.hdFile("PIMX/GLIMPSER.EXE")), diskContents("GLIMPSER.EXE"));
    EXPECT_EQ(readFile(box.hdFile("DOS/RONDELLA.BAT")), programBatch("\\PIMX"));
    EXPECT_EQ(readFile(box.hdFile("DOS/ASKIT.BAT")), askitBatch("\\PIMX"));
}

struct BatchDirCase {
    const char* title;
    std::string autoexec;
    std::string fieldKeys;
    std::string dosDir;   // where the files go, as the texts name it; empty: they cannot be made
    std::string hostDir;  // the same folder in the sandbox
};

TEST(CompleteInstallation, BatchDirectoryField) {
    // The field offers "C:\DOS\", seven characters. Four Backspaces leave "C:\", so typing UTIL
    // gives "C:\UTIL", to which the installer adds the final backslash. Seven Backspaces empty it,
    // and the files then go to the root of the current drive, the diskette.
    const BatchDirCase cases[] = {
        {"accepted as offered", autoexecWithPath, "\r", "C:\\DOS\\", "hd/DOS"},
        {"typed without a final backslash", autoexecWithPath, "\b\b\b\bUTIL\r", "C:\\UTIL\\", "hd/UTIL"},
        {"Esc acts like Enter", autoexecWithPath, "\b\b\b\bUTIL\033", "C:\\UTIL\\", "hd/UTIL"},
        {"emptied: the root of the source drive", autoexecWithPath, "\b\b\b\b\b\b\b\r", "\\", "floppy"},
        {"PATH line added: the root of C:", "@ECHO OFF\r\n", "\r", "C:\\", "hd"},
        {"lower-case PATH gives upper case", "path c:\\util;c:\\dos\r\n", "\r", "C:\\UTIL\\", "hd/UTIL"},
        {"a directory that does not exist", autoexecWithPath, "\b\b\b\bNONE\r", "", ""},
    };
    for (const BatchDirCase& c : cases) {
        InstallSandbox box(3);
        box.writeAutoexec(c.autoexec);
        makeDirs(box.hdFile("DOS"));
        makeDirs(box.hdFile("UTIL"));
        // An older batch file shows which directory was written to: it is replaced when the files
        // go to DOS and must survive when they go elsewhere.
        writeFile(box.hdFile("DOS/RONDELLA.BAT"), "an older batch file");
        RunResult run = box.run({"C:"}, "Y\r" + c.fieldKeys);
        // A batch file that cannot be created is reported in the output but leaves the exit status
        // at 0, unlike a failed copy, which makes it 1.
        ASSERT_EQ(run.status, 0) << c.title << run.output;

        std::string field = "      Batch Dir => ";
        std::size_t from = run.output.find(field);
        std::size_t to = run.output.find("\r\n             INFO.TXT");
        ASSERT_NE(from, std::string::npos) << c.title;
        ASSERT_NE(to, std::string::npos) << c.title;
        // Cuts out just what was printed between the field and the heading of the release notes.
        std::string section = run.output.substr(from + field.size(), to - from - field.size());
        if (c.dosDir.empty()) {
            EXPECT_EQ(section,
                      "\r\n\n"
                      "   Error creating C:\\NONE\\RONDELLA.BAT - file not created\r\n"
                      "   Possible error in PATH name\r\n\r\n"
                      "   Error creating C:\\NONE\\ASKIT.BAT - file not created\r\n"
                      "   Possible error in PATH name\r\n\r\n")
                << c.title;
            // The installer reports the missing directory and does not create it.
            EXPECT_FALSE(fileExists(box.hdFile("NONE"))) << c.title;
        } else {
            EXPECT_EQ(section, "\r\n\n   Creating " + c.dosDir + "RONDELLA.BAT  - done\r\n\r\n" + "   Creating " +
                                   c.dosDir + "ASKIT.BAT  - done\r\n\r\n")
                << c.title;
            // The diskette and the hard disk are sibling directories, so one step up from the
            // diskette reaches either by its host name.
            std::string dir = box.floppy() + "/../" + c.hostDir;
            EXPECT_EQ(readFile(dir + "/RONDELLA.BAT"), programBatch("\\QUILD")) << c.title;
            EXPECT_EQ(readFile(dir + "/ASKIT.BAT"), askitBatch("\\QUILD")) << c.title;
        }
        if (c.hostDir != "hd/DOS") {
            EXPECT_EQ(readFile(box.hdFile("DOS/RONDELLA.BAT")), "an older batch file") << c.title;
        }
    }
}

// A piece is what the pager shows at a time: a whole line, or at most 79 characters of a longer
// one. Pauses are counted in pieces, not in lines.
struct PagingCase {
    const char* title;
    std::vector<std::string> lines;  // INFO.TXT, each line ended by CR LF
    std::vector<std::string> pieces;  // as shown
    int pauses;
};

std::vector<std::string> numbered(int count) {
    std::vector<std::string> lines;
    for (int i = 1; i <= count; ++i) lines.push_back(infoLine(i));
    return lines;
}

std::vector<std::string> shown(const std::vector<std::string>& lines) {
    std::vector<std::string> pieces;
    for (const std::string& line : lines) pieces.push_back(line + "\r\n");
    return pieces;
}

TEST(ReleaseNotes, PauseComesBeforeEveryTwentyFirstPiece) {
    std::vector<std::string> withLongLine = numbered(19);
    std::string longLine = std::string(79, 'L') + "second piece";
    withLongLine.push_back(longLine);
    std::vector<std::string> longPieces = shown(numbered(19));
    // The first part of the split line has no CR LF, because the line goes on in the next piece.
    longPieces.push_back(std::string(79, 'L'));
    longPieces.push_back("second piece\r\n");
    // A pause comes only when another piece follows a full twenty: 20 pieces need none, 21 and 40
    // need one, and 41 need two. Nineteen lines and the long one make 21 pieces from 20 lines,
    // hence one pause.
    const PagingCase cases[] = {
        {"exactly twenty", numbered(20), shown(numbered(20)), 0},
        {"twenty-one", numbered(21), shown(numbered(21)), 1},
        {"a long line is two pieces", withLongLine, longPieces, 1},
        {"forty", numbered(40), shown(numbered(40)), 1},
        {"forty-one", numbered(41), shown(numbered(41)), 2},
        {"empty notes", {}, {}, 0},
    };
    for (const PagingCase& c : cases) {
        InstallSandbox box;
        box.writeInfo(c.lines);
        // Y and one Enter suffice because the sandbox has no AUTOEXEC.BAT; every further stage
        // answers one pause.
        std::vector<InputStage> stages{{"", "Y\r"}};
        for (int i = 0; i < c.pauses; ++i) stages.push_back({pausePrompt, "\r"});
        RunResult run = runBuiltStaged("INSTALL", box.options({"C:"}), stages);
        ASSERT_EQ(run.status, 0) << c.title << run.output;
        std::string tail = releaseNotesText(c.pieces) + completionText();
        ASSERT_GE(run.output.size(), tail.size()) << c.title;
        EXPECT_EQ(run.output.substr(run.output.size() - tail.size()), tail) << c.title;
    }
}

TEST(ReleaseNotes, MissingNotesGoStraightToTheEnd) {
    InstallSandbox box;
    // With the file gone from the diskette, both its copy and the display of the notes have
    // nothing to read.
    std::remove(box.floppyFile("INFO.TXT").c_str());
    RunResult run = box.run({"C:"}, "Y\r");
    // its copy failed too
    ASSERT_EQ(run.status, 1) << run.output;
    std::string tail = " was not located.\r\n\n\r\n\r\n   1 file was not copied" + completionText();
    EXPECT_EQ(run.output.substr(run.output.size() - tail.size()), tail);
}

// Keys from a pipe are a script's answers, never typed ahead: all of them sent at
// once still reach the confirmation, both fields and both pauses of 45 lines of notes.
TEST(ReleaseNotes, KeysFromAPipeAnswerEveryPause) {
    InstallSandbox box;
    box.writeAutoexec("PATH C:\\DOS\r\n");
    makeDirs(box.hdFile("DOS"));
    // Y, an Enter for each field and a blank for each pause: five keys, all in the pipe before the
    // first question is asked.
    RunResult run = box.run({"C:"}, "Y\r\r  ");
    EXPECT_EQ(run.status, 0) << run.output;
    std::string tail = infoLine(45) + "\r\n" + completionText();
    ASSERT_GE(run.output.size(), tail.size());
    EXPECT_EQ(run.output.substr(run.output.size() - tail.size()), tail);
}

}  // namespace
}  // namespace install_tests
