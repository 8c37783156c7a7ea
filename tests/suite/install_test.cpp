// cmake --install into a temporary prefix: the programs, the launcher, the diskette
// and a man page for each program, every page rendering without a warning.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "tests/suite/installed_suite.h"

using namespace testing_support;
using suite_test::InstalledSuite;
using suite_test::shellQuoted;
using suite_test::runShell;
using suite_test::ShellResult;

namespace {

const char* const programs[] = {"QUILD", "INSTALL", "GLIMPSER", "COMMAND", "HELP", "KNOBS", "RNDL"};
const char* const manPages[] = {"QUILD", "INSTALL", "GLIMPSER", "RNDL", "KNOBS", "HELP", "COMMAND", "quild"};

bool isExecutable(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & S_IXOTH) != 0;
}

bool onPath(const std::string& tool) { return runShell("command -v " + tool).status == 0; }

TEST(CmakeInstall, EveryFileInPlace) {
    InstalledSuite suite;
    ASSERT_TRUE(suite.installed()) << suite.installLog();
    for (const char* program : programs) {
        SCOPED_TRACE(program);
        if (!fileExists(programPath(program))) continue;  // a program not built yet
        EXPECT_TRUE(isExecutable(suite.path(std::string("bin/") + program)));
        EXPECT_TRUE(readFile(suite.path(std::string("bin/") + program)) == readFile(programPath(program)));
    }
    EXPECT_TRUE(isExecutable(suite.path("bin/quild")));
    for (const char* page : manPages) EXPECT_TRUE(fileExists(suite.path(std::string("share/man/man1/") + page + ".1"))) << page;

    // the diskette as the build made it, its programs still programs
    std::string diskette = std::string(QUILD_BUILD_DIR) + "/diskette";
    ShellResult same = runShell("diff -r " + shellQuoted(diskette) + " " + shellQuoted(suite.path("share/quild/diskette")));
    EXPECT_EQ(same.status, 0) << same.output;
    for (const char* program : {"QUILD.EXE", "GLIMPSER.EXE", "INSTALL.EXE", "COMMAND.COM", "HELP.EXE"})
        EXPECT_TRUE(isExecutable(suite.path(std::string("share/quild/diskette/") + program))) << program;
}

// Started from PREFIX/bin by a shell, in a folder of the user's own, HELP finds the
// suite's help file where the installation keeps it; RNDL's F1 takes the same road.
TEST(CmakeInstall, AProgramRunFromItsInstalledFolderFindsTheSuitesFiles) {
    InstalledSuite suite;
    ASSERT_TRUE(suite.installed()) << suite.installLog();
    if (!fileExists(programPath("HELP"))) GTEST_SKIP() << "HELP is not built";
    TempDir work;
    std::string environment = "DOS_SOUND=off DOS_DRIVES=C=" + shellQuoted(work.path()) + " ";
    ShellResult shown = runShell("cd " + shellQuoted(work.path()) + " && " + environment +
                                 shellQuoted(suite.path("bin/HELP")) + " </dev/null");
    EXPECT_EQ(shown.status, 0) << shown.output;
    EXPECT_EQ(shown.output.find("Unable to open help file"), std::string::npos) << shown.output;
}

// Each page renders as a manual page, with its name and synopsis, and the checkers
// find nothing to warn about.
TEST(CmakeInstall, EveryManPageRendersWithoutWarnings) {
    InstalledSuite suite;
    ASSERT_TRUE(suite.installed()) << suite.installLog();
    bool haveMan = onPath("man");
    bool haveMandoc = onPath("mandoc");
    bool haveGroff = onPath("groff");
    if (!haveMan && !haveMandoc && !haveGroff) GTEST_SKIP() << "no man, mandoc or groff to render with";
    for (const char* page : manPages) {
        SCOPED_TRACE(page);
        std::string file = shellQuoted(suite.path(std::string("share/man/man1/") + page + ".1"));
        if (haveMan) {
            ShellResult shown = runShell("MANWIDTH=80 man -P cat -l " + file);
            EXPECT_EQ(shown.status, 0) << shown.output;
            // without a terminal, bold and underline may come as overstrikes
            for (std::size_t at; (at = shown.output.find('\b')) != std::string::npos && at > 0;)
                shown.output.erase(at - 1, 2);
            EXPECT_NE(shown.output.find("NAME\n       " + std::string(page) + " - "), std::string::npos)
                << shown.output;
            EXPECT_NE(shown.output.find("SYNOPSIS"), std::string::npos);
        }
        if (haveMandoc) {
            ShellResult lint = runShell("mandoc -Tlint -Wwarning " + file);
            EXPECT_EQ(lint.output, "");
            EXPECT_EQ(lint.status, 0);
        }
        if (haveGroff) {
            ShellResult lint = runShell("groff -ww -man -Tutf8 -z " + file);
            EXPECT_EQ(lint.output, "");
        }
    }
}

}  // namespace
