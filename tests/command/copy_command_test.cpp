// The internal COPY on temporary drives: names through the drive map, wildcards,
// targets that are directories, files or patterns, overwriting, and DOS's reports.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "command/command_line.h"
#include "command/copy_command.h"
#include "dos/drives.h"
#include "tests/command/command_fixture.h"
#include "tests/support/unprivileged.h"

namespace {

using namespace command_testing;

class Copy : public DrivesFixture {
protected:
    void SetUp() override {
        DrivesFixture::SetUp();
        writeFile(diskette / "RNDL.COM", binaryBytes('R'));
        writeFile(diskette / "ONE.PDV", binaryBytes('1'));
        writeFile(diskette / "TWO.PDV", binaryBytes('2'));
        writeFile(diskette / "INFO.TXT", "notes\r\n");
        writeFile(diskette / "NOTES", "no extension");
    }

    // Host names in C:\QUILD in the case they have on disk, sorted because a directory is read in
    // no fixed order.
    std::vector<std::string> quildFiles() {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(disk / "QUILD")) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(Copy, OneFileIntoADirectoryKeepsItsNameAndBytes) {
    EXPECT_EQ(command::copyFiles("A:\\RNDL.COM", "C:\\QUILD"), 0);
    EXPECT_EQ(output, "        1 file(s) copied\r\n");
    EXPECT_EQ(readFile(disk / "QUILD/RNDL.COM"), binaryBytes('R'));
}

// A program file here is an executable host file: a copied program must start, and
// a copied data file must not become one.
TEST_F(Copy, CopyTakesTheSourcesPermissions) {
    ::chmod((diskette / "RNDL.COM").c_str(), 0755);
    // A target that already exists, made executable below, checks that overwriting replaces the
    // old permissions too and does not only set them on new files.
    writeFile(disk / "QUILD/INFO.TXT", "old notes\r\n");
    ::chmod((disk / "QUILD/INFO.TXT").c_str(), 0777);
    ::chmod((diskette / "INFO.TXT").c_str(), 0644);
    EXPECT_EQ(command::copyFiles("A:\\RNDL.COM", "C:\\QUILD"), 0);
    EXPECT_EQ(command::copyFiles("A:\\INFO.TXT", "C:\\QUILD"), 0);
    struct stat program, notes;
    ASSERT_EQ(::stat((disk / "QUILD/RNDL.COM").c_str(), &program), 0);
    ASSERT_EQ(::stat((disk / "QUILD/INFO.TXT").c_str(), &notes), 0);
    // The mask drops the file type bits that st_mode also carries and leaves the nine permission
    // bits.
    EXPECT_EQ(program.st_mode & 0777, 0755u);
    EXPECT_EQ(notes.st_mode & 0777, 0644u);
}

TEST_F(Copy, LargeFileCopiedByteForByte) {
    std::string big;
    // As 7 and 256 share no factor, the pattern runs through all 256 byte values before it
    // repeats, so zero bytes, line ends and 0x1A all occur in the file.
    for (int i = 0; i < 200000; ++i) {
        big.push_back(static_cast<char>(i * 7 % 256));
    }
    writeFile(diskette / "BIG.DAT", big);
    EXPECT_EQ(command::copyFiles("A:\\BIG.DAT", "C:\\QUILD\\"), 0);
    EXPECT_EQ(readFile(disk / "QUILD/BIG.DAT"), big);
}

TEST_F(Copy, WildcardListsEachFileThenTheCount) {
    EXPECT_EQ(command::copyFiles("A:\\*.PDV", "C:\\QUILD"), 0);
    EXPECT_EQ(sortedLines(output),
              (std::vector<std::string>{"        2 file(s) copied", "A:\\ONE.PDV", "A:\\TWO.PDV"}));
    // The count line is 26 characters long: 8 blanks, 16 of text, and CR LF. Sorting the lines
    // above loses their order, so this checks that the count comes last.
    EXPECT_EQ(output.substr(output.size() - 26), "        2 file(s) copied\r\n");
    EXPECT_EQ(quildFiles(), (std::vector<std::string>{"ONE.PDV", "TWO.PDV"}));
    EXPECT_EQ(readFile(disk / "QUILD/TWO.PDV"), binaryBytes('2'));
}

TEST_F(Copy, ListingIsUpperCaseWhateverTheSourceWasTyped) {
    writeFile(diskette / "three.pdv", "3");
    // Drive, pattern and target are all typed in lower case, yet they must match upper-case host
    // names and be listed in upper case.
    EXPECT_EQ(command::copyFiles("a:\\*.pdv", "c:\\quild"), 0);
    EXPECT_EQ(sortedLines(output), (std::vector<std::string>{"        3 file(s) copied", "A:\\ONE.PDV",
                                                              "A:\\THREE.PDV", "A:\\TWO.PDV"}));
    // the copy keeps the host name it had
    EXPECT_EQ(readFile(disk / "QUILD/three.pdv"), "3");
}

TEST_F(Copy, StarDotStarTakesFilesWithoutExtensionButNotDirectoriesOrHidden) {
    makeDirs(diskette / "SUB");
    writeFile(diskette / "SUB/INNER.TXT", "inner");
    writeFile(diskette / ".hidden", "hidden");
    EXPECT_EQ(command::copyFiles("A:\\*.*", "C:\\QUILD"), 0);
    // The pattern *.* also takes NOTES, which has no dot. SUB, the file inside it and the dot file
    // must be absent.
    EXPECT_EQ(quildFiles(), (std::vector<std::string>{"INFO.TXT", "NOTES", "ONE.PDV", "RNDL.COM", "TWO.PDV"}));
    EXPECT_NE(output.find("        5 file(s) copied\r\n"), std::string::npos);
}

TEST_F(Copy, NameWithoutExtension) {
    EXPECT_EQ(command::copyFiles("A:\\NOTES", "C:\\QUILD"), 0);
    EXPECT_EQ(output, "        1 file(s) copied\r\n");
    EXPECT_EQ(readFile(disk / "QUILD/NOTES"), "no extension");
}

TEST_F(Copy, TrailingDotMeansNoExtension) {
    // Both dots mean an empty extension: the source finds NOTES, and the copy is named NEW without
    // a dot.
    EXPECT_EQ(command::copyFiles("A:\\NOTES.", "C:\\QUILD\\NEW."), 0);
    EXPECT_EQ(quildFiles(), (std::vector<std::string>{"NEW"}));
    // With *. only names without an extension match, so of the five files on the diskette NOTES
    // alone is added.
    EXPECT_EQ(command::copyFiles("A:\\*.", "C:\\QUILD"), 0);
    EXPECT_EQ(quildFiles(), (std::vector<std::string>{"NEW", "NOTES"}));
}

TEST_F(Copy, HiddenFileNamedExactlyIsCopied) {
    writeFile(diskette / ".hidden", "hidden");
    // Only a wildcard passes over dot files; a name given in full reaches them.
    EXPECT_EQ(command::copyFiles("A:\\.hidden", "C:\\QUILD"), 0);
    EXPECT_EQ(readFile(disk / "QUILD/.hidden"), "hidden");
}

TEST_F(Copy, TargetFileNameGivesTheCopyItsName) {
    EXPECT_EQ(command::copyFiles("A:\\RNDL.COM", "C:\\QUILD\\PHONE.COM"), 0);
    EXPECT_EQ(output, "        1 file(s) copied\r\n");
    EXPECT_EQ(quildFiles(), (std::vector<std::string>{"PHONE.COM"}));
}

TEST_F(Copy, OverwritesAnExistingFileOfOtherCaseUnderItsHostName) {
    // On a host that tells case apart, creating RNDL.COM would leave two files that are one name
    // to DOS. The copy must find rndl.com, write under that name, and leave none of the longer old
    // text at the end.
    writeFile(disk / "QUILD/rndl.com", "old and longer than the new one, to see it truncated ................");
    EXPECT_EQ(command::copyFiles("A:\\RNDL.COM", "C:\\QUILD"), 0);
    EXPECT_EQ(quildFiles(), (std::vector<std::string>{"rndl.com"}));
    EXPECT_EQ(readFile(disk / "QUILD/rndl.com"), binaryBytes('R'));
}

TEST_F(Copy, TargetDirectoryFoundWhateverItsCase) {
    makeDirs(disk / "lower");
    EXPECT_EQ(command::copyFiles("A:\\ONE.PDV", "C:\\LOWER"), 0);
    EXPECT_EQ(readFile(disk / "lower/ONE.PDV"), binaryBytes('1'));
}

TEST_F(Copy, NoTargetMeansTheCurrentDirectory) {
    // The null target below is resolved against the current directory, so it has to be set before
    // the copy.
    ASSERT_EQ(dos::changeDir("C:\\QUILD"), 0);
    EXPECT_EQ(command::copyFiles("A:\\RNDL.COM", nullptr), 0);
    EXPECT_EQ(readFile(disk / "QUILD/RNDL.COM"), binaryBytes('R'));
}

TEST_F(Copy, DriveAloneAsTargetIsItsCurrentDirectory) {
    ASSERT_EQ(dos::changeDir("C:\\QUILD"), 0);
    // Drive 0 is A:, so C: is no longer the current drive. Each drive remembers its own directory,
    // and C: without a backslash must still lead to C:\QUILD rather than to the root.
    dos::setDrive(0);
    EXPECT_EQ(command::copyFiles("A:\\RNDL.COM", "C:"), 0);
    EXPECT_EQ(readFile(disk / "QUILD/RNDL.COM"), binaryBytes('R'));
}

TEST_F(Copy, RootTarget) {
    EXPECT_EQ(command::copyFiles("A:\\RNDL.COM", "C:\\"), 0);
    EXPECT_EQ(readFile(disk / "RNDL.COM"), binaryBytes('R'));
}

TEST_F(Copy, DirectoryAsSourceCopiesItsFiles) {
    makeDirs(diskette / "SUB");
    writeFile(diskette / "SUB/INNER.TXT", "inner");
    EXPECT_EQ(command::copyFiles("A:\\SUB", "C:\\QUILD"), 0);
    // A directory as source is treated like a wildcard: its file is listed by name even though
    // there is just one, unlike a copy of a single named file.
    EXPECT_EQ(output, "A:\\SUB\\INNER.TXT\r\n        1 file(s) copied\r\n");
    EXPECT_EQ(readFile(disk / "QUILD/INNER.TXT"), "inner");
}

TEST_F(Copy, RenamePatternAsTarget) {
    // The star in the target takes the base name of each source, so ONE.PDV becomes ONE.BAK and
    // TWO.PDV becomes TWO.BAK.
    EXPECT_EQ(command::copyFiles("A:\\*.PDV", "C:\\QUILD\\*.BAK"), 0);
    EXPECT_EQ(quildFiles(), (std::vector<std::string>{"ONE.BAK", "TWO.BAK"}));
    EXPECT_EQ(readFile(disk / "QUILD/ONE.BAK"), binaryBytes('1'));
}

TEST_F(Copy, SeveralFilesIntoOneFileAreJoined) {
    EXPECT_EQ(command::copyFiles("A:\\*.PDV", "C:\\QUILD\\ALL.PDV"), 0);
    // The count is of files made, not files read: two sources joined into one target give 1.
    EXPECT_EQ(output.substr(output.size() - 26), "        1 file(s) copied\r\n");
    std::string joined = readFile(disk / "QUILD/ALL.PDV");
    // The parts follow the order in which the directory yields the sources, which is not fixed, so
    // either order is right.
    EXPECT_TRUE(joined == binaryBytes('1') + binaryBytes('2') || joined == binaryBytes('2') + binaryBytes('1'));
}

TEST_F(Copy, JoiningIntoOneOfTheSourcesIsRefusedAndLosesNothing) {
    EXPECT_EQ(command::copyFiles("A:\\*.PDV", "A:\\ONE.PDV"), 1);
    // No source name is listed before the refusal, so the clash with ONE.PDV must be found before
    // the first file is copied. Otherwise the target would be overwritten while it is still to be
    // read.
    EXPECT_EQ(output, "File cannot be copied onto itself\r\n        0 file(s) copied\r\n");
    EXPECT_EQ(readFile(diskette / "ONE.PDV"), binaryBytes('1'));
}

struct MissingCase {
    const char* source;
    const char* report;
};

TEST_F(Copy, SourceThatMatchesNothing) {
    // The report repeats the source as it was typed, in lower case in the last case, unlike the
    // upper-case listing of copied files. A missing directory gives the same report as a missing
    // file.
    const MissingCase cases[] = {
        {"A:\\NONE.COM", "File not found - A:\\NONE.COM\r\n        0 file(s) copied\r\n"},
        {"A:\\*.XYZ", "File not found - A:\\*.XYZ\r\n        0 file(s) copied\r\n"},
        {"a:\\nodir\\x.com", "File not found - a:\\nodir\\x.com\r\n        0 file(s) copied\r\n"},
    };
    for (const MissingCase& c : cases) {
        // Reports add up in output, so it is emptied before each case.
        output.clear();
        EXPECT_EQ(command::copyFiles(c.source, "C:\\QUILD"), 1) << c.source;
        EXPECT_EQ(output, c.report);
    }
    EXPECT_TRUE(quildFiles().empty());
}

TEST_F(Copy, FileOntoItself) {
    writeFile(disk / "QUILD/RNDL.COM", "installed");
    ASSERT_EQ(dos::changeDir("C:\\QUILD"), 0);
    // Seven spellings of the same place: other case, a trailing backslash, a way through .., and
    // three that depend on the current directory set above. Comparing the typed names would miss
    // most of them; the paths must be resolved first.
    const char* targets[] = {"C:\\QUILD", "C:\\quild\\rndl.com", "C:\\QUILD\\", "C:\\QUILD\\..\\QUILD", ".", "", "RNDL.COM"};
    for (const char* target : targets) {
        output.clear();
        EXPECT_EQ(command::copyFiles("C:\\QUILD\\RNDL.COM", target), 1) << target;
        EXPECT_EQ(output, "File cannot be copied onto itself\r\n        0 file(s) copied\r\n") << target;
        // Opening the target for writing would have emptied the source, so the unchanged text
        // shows that the check comes before that.
        EXPECT_EQ(readFile(disk / "QUILD/RNDL.COM"), "installed");
    }
}

TEST_F(Copy, TargetThatCannotBeCreated) {
    EXPECT_EQ(command::copyFiles("A:\\RNDL.COM", "C:\\NODIR\\RNDL.COM"), 1);
    EXPECT_EQ(output, "File creation error - C:\\NODIR\\RNDL.COM\r\n        0 file(s) copied\r\n");
    // a target written as a directory that is not there is no file name
    output.clear();
    // With the backslash at the end the name can only be a directory, so the copy must not create
    // a file called NODIR. The report keeps the backslash.
    EXPECT_EQ(command::copyFiles("A:\\RNDL.COM", "C:\\NODIR\\"), 1);
    EXPECT_EQ(output, "File creation error - C:\\NODIR\\\r\n        0 file(s) copied\r\n");
    EXPECT_FALSE(fileExists(disk / "NODIR"));
}

// Names in C:\QUILD, hidden ones (a temporary left behind) included.
std::vector<std::string> allQuildNames(const TempDir& disk) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(disk / "QUILD")) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(Copy, InterruptedCopyKeepsTheOldTarget) {
    // Three blocks of 32768 bytes and 10 more, 98314 in all, so that the copy cannot be done in
    // one small step.
    std::string big(3 * 32768 + 10, 'b');
    writeFile(diskette / "BIG.DAT", big);
    writeFile(disk / "QUILD/BIG.DAT", "old copy");
    writeFile(disk / "QUILD/ALL.PDV", "old join");
    struct Case {
        const char* source;
        const char* target;
    };
    // Three ways into the copy: one named file into a directory, a wildcard that finds one file
    // for a named target, and two files joined into one.
    for (const Case& c : {Case{"A:\\BIG.DAT", "C:\\QUILD"}, Case{"A:\\*.DAT", "C:\\QUILD\\BIG.DAT"},
                          Case{"A:\\*.PDV", "C:\\QUILD\\ALL.PDV"}}) {
        SCOPED_TRACE(c.source);
        // The break is raised before the call and is found pending by the copy, so the test needs
        // neither a second thread nor exact timing.
        dos::raiseBreak();  // Ctrl-C pressed while the copy runs
        EXPECT_THROW(command::copyFiles(c.source, c.target), command::CommandAbandoned);
    }
    EXPECT_EQ(readFile(disk / "QUILD/BIG.DAT"), "old copy");
    EXPECT_EQ(readFile(disk / "QUILD/ALL.PDV"), "old join");
    // The full list of names also shows that no partly written file stays behind under another
    // name.
    EXPECT_EQ(allQuildNames(disk), (std::vector<std::string>{"ALL.PDV", "BIG.DAT"}));

    // nor is there a new file when there was none
    dos::raiseBreak();
    EXPECT_THROW(command::copyFiles("A:\\BIG.DAT", "C:\\QUILD\\NEW.DAT"), command::CommandAbandoned);
    EXPECT_EQ(allQuildNames(disk), (std::vector<std::string>{"ALL.PDV", "BIG.DAT"}));
}

// In a child process, as a file size limit makes the writes fail as a full disk does:
// the copy's report, and its status after a "|".
std::string copyOntoAFullDisk(const char* source, const char* target) {
    std::string sink;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return "no pipe";
    // The size limit would hold for the rest of the test process and could not be raised again by
    // an ordinary user, so only a child takes it on. After the fork each process has its own sink:
    // the child fills one, and the parent collects the text in the other.
    pid_t child = fork();
    if (child == 0) {
        close(pipeFds[0]);
        // By default this signal kills a process that writes past the limit. Ignored, it lets the
        // write fail with an error that the copy can report.
        signal(SIGXFSZ, SIG_IGN);
        // Soft and hard limit of 4096 bytes for a file. It does not apply to pipes, so the report
        // still gets through.
        struct rlimit limit = {4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        command::captureOutput(&sink);
        int status = command::copyFiles(source, target);
        sink += "|" + std::to_string(status);
        ssize_t ignored = write(pipeFds[1], sink.data(), sink.size());
        (void)ignored;
        // _exit skips destructors and exit handlers, so the child neither cleans up the fixture's
        // directories nor goes on with the tests that belong to the parent.
        _exit(0);
    }
    // As long as the parent holds a write end itself, read never reports the end of the data and
    // the loop below would wait forever.
    close(pipeFds[1]);
    char buf[512];
    ssize_t got;
    while ((got = read(pipeFds[0], buf, sizeof buf)) > 0) sink.append(buf, static_cast<std::size_t>(got));
    close(pipeFds[0]);
    // Collects the ended child so that it does not stay as a zombie. Its exit status is not
    // needed, as the copy's status is in the text.
    waitpid(child, nullptr, 0);
    return sink;
}

TEST_F(Copy, CopyThatDoesNotFitKeepsTheOldTarget) {
    std::string big(200000, 'b');
    writeFile(diskette / "BIG.DAT", big);
    writeFile(disk / "QUILD/BIG.DAT", "old copy");
    EXPECT_EQ(copyOntoAFullDisk("A:\\BIG.DAT", "C:\\QUILD"), "Insufficient disk space\r\n        0 file(s) copied\r\n|1");
    // A large third source makes the join fail partway: its name is listed first, then the error
    // follows.
    writeFile(diskette / "ZZZ.PDV", big);
    std::string joined = copyOntoAFullDisk("A:\\*.PDV", "C:\\QUILD\\BIG.DAT");
    EXPECT_NE(joined.find("A:\\ZZZ.PDV\r\n"), std::string::npos) << joined;
    // The last 53 characters are 25 for the error line, 26 for the count line and 2 for the
    // status. What stands before them depends on the order of the sources.
    EXPECT_TRUE(joined.size() > 53 && joined.substr(joined.size() - 53) ==
                                          "Insufficient disk space\r\n        0 file(s) copied\r\n|1")
        << joined;
    // Both failed copies, the plain one and the join, were aimed at this file, and neither may
    // have touched it.
    EXPECT_EQ(readFile(disk / "QUILD/BIG.DAT"), "old copy");
    EXPECT_EQ(allQuildNames(disk), (std::vector<std::string>{"BIG.DAT"}));
}

TEST_F(Copy, ReadOnlyTargetIsNotWrittenOver) {
    writeFile(disk / "QUILD/RNDL.COM", "installed");
    testing_support::openToEveryone(diskette.path());
    testing_support::openToEveryone(disk.path());
    // On POSIX systems replacing a file by renaming another over it needs write permission on the
    // directory, not on the file. The copy must therefore respect the target's own mode, or a 0444
    // file would be replaced.
    ASSERT_EQ(chmod((disk / "QUILD/RNDL.COM").c_str(), 0444), 0);
    // For root every file is writable: the copy is made as an ordinary user.
    int status = testing_support::runUnprivileged([this] {
        // The returned number tells what went wrong: 1 for an unexpected status, 2 for an
        // unexpected report, 0 when both are right.
        if (command::copyFiles("A:\\RNDL.COM", "C:\\QUILD") != 1) return 1;
        return output == "File creation error - C:\\QUILD\\RNDL.COM\r\n        0 file(s) copied\r\n" ? 0 : 2;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(readFile(disk / "QUILD/RNDL.COM"), "installed");
}

TEST_F(Copy, DriveThatIsNotMapped) {
    EXPECT_EQ(command::copyFiles("Q:\\RNDL.COM", "C:\\QUILD"), 1);
    // An unmapped drive ends the command before any copying, so no count line follows, whether the
    // source or the target names it.
    EXPECT_EQ(take(), "Invalid drive\r\n");
    EXPECT_EQ(command::copyFiles("A:\\RNDL.COM", "Q:\\"), 1);
    EXPECT_EQ(take(), "Invalid drive\r\n");
}

struct ArgumentsCase {
    const char* arguments;
    int status;
    const char* report;
};

TEST_F(Copy, CommandArguments) {
    // Switches do not count as parameters: /Y alone still lacks a source, and three switches
    // around two names are accepted. The last case copies onto the file made by the one before it,
    // so overwriting needs no /Y and asks nothing.
    const ArgumentsCase cases[] = {
        {"", 1, "Required parameter missing\r\n"},
        {"/Y", 1, "Required parameter missing\r\n"},
        {"A:\\RNDL.COM C:\\QUILD C:\\", 1, "Too many parameters\r\n"},
        {"/B A:\\RNDL.COM /V C:\\QUILD /Y", 0, "        1 file(s) copied\r\n"},
        {"A:\\RNDL.COM             C:\\QUILD", 0, "        1 file(s) copied\r\n"},
    };
    for (const ArgumentsCase& c : cases) {
        output.clear();
        command::Arguments words{};
        command::splitArguments(c.arguments, &words);
        EXPECT_EQ(command::runCopy(words), c.status) << c.arguments;
        EXPECT_EQ(output, c.report) << c.arguments;
    }
}

}  // namespace
