// The installer where the disk is against it: files the user may not write, a full
// disk under the PATH line, a FIFO for AUTOEXEC.BAT, copies that fail, and two
// installations making one directory at once.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "dos/drives.h"
#include "install/autoexec_path.h"
#include "install/install_flow.h"
#include "tests/install/install_sandbox.h"
#include "tests/support/read_failure.h"
#include "tests/support/sandbox.h"
#include "tests/support/unprivileged.h"

namespace install_tests {
namespace {

std::string folderOf(const InstallSandbox& box) { return std::filesystem::path(box.hd()).parent_path(); }

void makeReadOnly(const std::string& path, const std::string& bytes) {
    writeFile(path, bytes);
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
}

// As an ordinary user: AUTOEXEC.BAT without a PATH line and ending in Ctrl-Z, the two
// batch files, the setup record and one of the copies' targets all read-only. None is
// written; each says so as it does for a file it cannot make, and the failed copy is
// counted.
TEST(InstallFaults, FilesTheUserMayNotWriteStayAsTheyWere) {
    InstallSandbox box(3);
    const std::string autoexec = "@ECHO OFF\r\nPROMPT $P$G\r\n\x1a";
    const std::string record(109, '\x05');
    makeDirs(box.hdFile("QUILD"));
    testing_support::openToEveryone(folderOf(box));
    makeReadOnly(box.hdFile("AUTOEXEC.BAT"), autoexec);
    makeReadOnly(box.hdFile("RONDELLA.BAT"), "old rondella");
    makeReadOnly(box.hdFile("ASKIT.BAT"), "old askit");
    makeReadOnly(box.hdFile("QUILD/SELPREFS.DAT"), record);
    makeReadOnly(box.hdFile("QUILD/READ.ME"), "old notes");

    testing_support::RunOptions options = box.options({"C:"});
    options.input = "Y\r\r";
    options.unprivileged = true;
    RunResult run = runBuilt("INSTALL", options);

    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("   No path found.  Adding ... - C:\\AUTOEXEC.BAT could not be changed\r\n\n"),
              std::string::npos)
        << run.output;
    for (const char* name : {"RONDELLA.BAT", "ASKIT.BAT"}) {
        std::string refused = std::string("   Error creating C:\\") + name +
                              " - file not created\r\n   Possible error in PATH name\r\n";
        EXPECT_NE(run.output.find(refused), std::string::npos) << name << run.output;
    }
    std::string ending = "\r\n\r\n   1 file was not copied" + completionText();
    ASSERT_GE(run.output.size(), ending.size());
    EXPECT_EQ(run.output.substr(run.output.size() - ending.size()), ending);

    EXPECT_EQ(readFile(box.hdFile("AUTOEXEC.BAT")), autoexec);
    EXPECT_EQ(readFile(box.hdFile("RONDELLA.BAT")), "old rondella");
    EXPECT_EQ(readFile(box.hdFile("ASKIT.BAT")), "old askit");
    EXPECT_EQ(readFile(box.hdFile("QUILD/SELPREFS.DAT")), record);
    EXPECT_FALSE(fileExists(box.hdFile("QUILD/selprefs.bak")));  // nothing changed, nothing to keep
    EXPECT_EQ(readFile(box.hdFile("QUILD/READ.ME")), "old notes");
    EXPECT_EQ(readFile(box.hdFile("QUILD/RNDL.COM")), diskContents("RNDL.COM"));  // the others are copied
}

// A copy that COMMAND reports as failed (here: a source the diskette lacks) is one
// file not copied; every other text stays, and the exit status says it failed.
TEST(InstallFaults, FailedCopiesAreCountedBeforeTheCompletionLine) {
    InstallSandbox box(3);
    box.writeAutoexec(autoexecWithPath);
    makeDirs(box.hdFile("DOS"));
    for (const char* name : {"RNDLHLP.BIN", "READ.ME"}) std::remove(box.floppyFile(name).c_str());
    RunResult run = box.run({"C:"}, "Y\r\r");
    EXPECT_EQ(run.status, 1);
    std::string ending = "\r\n\r\n   2 files were not copied" + completionText();
    ASSERT_GE(run.output.size(), ending.size());
    EXPECT_EQ(run.output.substr(run.output.size() - ending.size()), ending);
    EXPECT_EQ(run.output.find("not copied"), run.output.rfind("not copied"));
}

// A FIFO where AUTOEXEC.BAT should be is refused at once: the installation goes on
// without the PATH line instead of hanging in the open.
TEST(InstallFaults, AutoexecThatIsAFifoIsReportedAsUnreadable) {
    InstallSandbox box;
    ASSERT_EQ(mkfifo(box.hdFile("AUTOEXEC.BAT").c_str(), 0644), 0);
    testing_support::RunOptions options = box.options({"C:"});
    options.input = "n";
    options.timeoutSeconds = 10;
    RunResult run = runBuilt("INSTALL", options);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, titleText() + spaceText(10000000) + "OK\r\n\n" +
                              "\r\n   C:\\AUTOEXEC.BAT could not be read - PATH not checked\r\n" + verifyText('C') +
                              "\r\nRestart installation with correct drive designation.\r\n");
}

// An AUTOEXEC.BAT whose read fails part way is reported as unreadable: its PATH line
// may stand after the failure, and a line added to what came before would leave a
// file without the rest.
TEST(InstallFaults, AutoexecCutShortIsReportedAsUnreadableAndLeftAsItWas) {
    InstallSandbox box;
    const std::string autoexec = "@ECHO OFF\r\nPROMPT $P$G\r\n" + autoexecWithPath.substr(11);
    box.writeAutoexec(autoexec);
    testing_support::RunOptions options = box.options({"C:"});
    options.input = "n";
    for (const auto& setting : testing_support::failingReadsEnv("AUTOEXEC.BAT", 11)) options.env.push_back(setting);
    RunResult run = runBuilt("INSTALL", options);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, titleText() + spaceText(10000000) + "OK\r\n\n" +
                              "\r\n   C:\\AUTOEXEC.BAT could not be read - PATH not checked\r\n" + verifyText('C') +
                              "\r\nRestart installation with correct drive designation.\r\n");
    EXPECT_EQ(readFile(box.hdFile("AUTOEXEC.BAT")), autoexec);
}

// Two installations into one directory that neither found: the one whose mkdir finds
// it made goes on as well.
TEST(InstallFaults, TwoInstallationsAtOnceBothMakeTheirDirectory) {
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        InstallSandbox box(3);
        box.writeAutoexec(autoexecWithPath);
        makeDirs(box.hdFile("DOS"));
        RunResult runs[2];
        std::thread other([&] { runs[1] = box.run({"C:"}, "Y\r\r"); });
        runs[0] = box.run({"C:"}, "Y\r\r");
        other.join();
        for (const RunResult& run : runs) {
            EXPECT_EQ(run.output.find("Error creating or locating directory"), std::string::npos) << run.output;
            EXPECT_EQ(run.status, 0) << run.output;
        }
    }
}

class DirectoryMaking : public testing::Test {
protected:
    void SetUp() override {
        std::string map = "C=" + dir.path();
        ASSERT_TRUE(dos::initDrives(map.c_str(), dir.path().c_str()));
    }
    testing_support::TempDir dir;
};

TEST_F(DirectoryMaking, ADirectoryThatIsThereByNowIsMadeAFileOrNoParentIsNot) {
    makeDirs(dir / "THERE");
    writeFile(dir / "FILE", "x");
    const struct {
        const char* path;
        bool made;
    } cases[] = {
        {"C:\\NEW", true},
        {"C:\\THERE", true},
        {"C:\\there", true},
        {"C:\\FILE", false},
        {"C:\\NO\\PARENT", false},
    };
    for (const auto& c : cases) EXPECT_EQ(makeInstallDirectory(c.path), c.made) << c.path;
    EXPECT_TRUE(std::filesystem::is_directory(dir / "NEW"));
}

// In a child with a file size limit, writes fail as on a full disk. The PATH line
// lands whole or not at all: the old file stays byte for byte, and no temporary.
TEST_F(DirectoryMaking, PathLineOnAFullDiskLeavesTheOldFile) {
    const std::string before = "@ECHO OFF\r\nPROMPT $P$G\r\n" + std::string(200, 'R') + "\r\n";
    for (rlim_t room : {0, 3, 9, 11}) {
        SCOPED_TRACE(room);
        writeFile(dir / "AUTOEXEC.BAT", before);
        pid_t child = fork();
        if (child == 0) {
            signal(SIGXFSZ, SIG_IGN);
            struct rlimit limit = {before.size() + room, before.size() + room};
            setrlimit(RLIMIT_FSIZE, &limit);
            _exit(appendPathLine("C:\\AUTOEXEC.BAT") ? 1 : 0);
        }
        int status = -1;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the failure is reported";
        EXPECT_EQ(readFile(dir / "AUTOEXEC.BAT"), before);
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            names.push_back(entry.path().filename());
        EXPECT_EQ(names, std::vector<std::string>{"AUTOEXEC.BAT"});
    }
}

}  // namespace
}  // namespace install_tests
