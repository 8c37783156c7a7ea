// The interactive prompt in a real terminal (tmux): keys typed one by one, Esc and
// Ctrl-C as a person sends them, a child program given the terminal, EXIT.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/sandbox.h"
#include "tests/support/tmux.h"

namespace {

using testing_support::makeDirs;
using testing_support::programPath;
using testing_support::TempDir;
using testing_support::TmuxSession;
using testing_support::writeFile;

class TerminalSession : public ::testing::Test {
protected:
    TempDir disk;

    void SetUp() override {
        if (!testing_support::tmuxAvailable()) {
            GTEST_SKIP() << "tmux is not installed";
        }
        makeDirs(disk / "QUILD");
    }

    std::vector<std::pair<std::string, std::string>> env() {
        return {{"DOS_DRIVES", "C=" + disk.path()}, {"PATH", "C:\\QUILD"}};
    }
};

TEST_F(TerminalSession, EditingKeysAndExit) {
    TmuxSession session(programPath("COMMAND"), disk / "QUILD", env());
    ASSERT_TRUE(session.waitFor("C:\\QUILD>"));
    session.sendKeys({"-l", "echo abcd"});
    session.sendKeys({"BSpace"});
    session.sendKeys({"Enter"});
    ASSERT_TRUE(session.waitFor("\nabc\n")) << session.capture();

    session.sendKeys({"-l", "echo gone"});
    ASSERT_TRUE(session.waitFor("echo gone")) << session.capture();
    session.sendKeys({"Escape"});
    ASSERT_TRUE(session.waitFor("echo gone\\\n")) << session.capture();
    session.sendKeys({"-l", "echo kept"});
    session.sendKeys({"Enter"});
    ASSERT_TRUE(session.waitFor("C:\\QUILD>echo gone\\\necho kept\nkept\n")) << session.capture();

    // Esc on an empty line answers as DOS does, with a backslash and a new line
    ASSERT_TRUE(session.waitStable());
    session.sendKeys({"Escape"});
    ASSERT_TRUE(session.waitFor("C:\\QUILD>\\\n")) << session.capture();
    session.sendKeys({"-l", "cd"});
    session.sendKeys({"Enter"});
    ASSERT_TRUE(session.waitFor("C:\\QUILD>\\\ncd\nC:\\QUILD\n")) << session.capture();

    session.sendKeys({"-l", "echo never"});
    ASSERT_TRUE(session.waitFor("echo never")) << session.capture();
    session.sendKeys({"C-c"});
    ASSERT_TRUE(session.waitFor("echo never^C\n\nC:\\QUILD>")) << session.capture();

    session.sendKeys({"-l", "exit"});
    session.sendKeys({"Enter"});
    EXPECT_EQ(session.waitExit(), 0);
}

TEST_F(TerminalSession, ChildProgramGetsTheTerminalAndGivesItBack) {
    writeFile(disk / "QUILD/ASKER", "#!/bin/sh\nprintf 'say: '\nread answer\necho \"heard $answer\"\n");
    ASSERT_EQ(::system(("chmod +x " + disk / "QUILD/ASKER").c_str()), 0);
    TmuxSession session(programPath("COMMAND"), disk.path(), env());
    ASSERT_TRUE(session.waitFor("C:\\>"));
    session.sendKeys({"-l", "asker"});
    session.sendKeys({"Enter"});
    ASSERT_TRUE(session.waitFor("say:")) << session.capture();
    session.sendKeys({"-l", "hello"});
    session.sendKeys({"Enter"});
    ASSERT_TRUE(session.waitFor("heard hello\n\nC:\\>")) << session.capture();
    // the prompt has its keys back
    session.sendKeys({"-l", "echo again"});
    session.sendKeys({"Enter"});
    ASSERT_TRUE(session.waitFor("\nagain\n")) << session.capture();
    session.sendKeys({"-l", "EXIT"});
    session.sendKeys({"Enter"});
    EXPECT_EQ(session.waitExit(), 0);
}

// A character typed in UTF-8 becomes its code page 437 byte for the interpreter; the
// terminal shows that byte as the character again, in the echo and in the output.
TEST_F(TerminalSession, CharactersBeyondAsciiShowAsTyped) {
    TmuxSession session(programPath("COMMAND"), disk.path(), env());
    ASSERT_TRUE(session.waitFor("C:\\>"));
    session.sendKeys({"-l", "echo caf\u00e9 \u00bd"});
    session.sendKeys({"Enter"});
    ASSERT_TRUE(session.waitFor("C:\\>echo caf\u00e9 \u00bd\ncaf\u00e9 \u00bd\n")) << session.capture();
    session.sendKeys({"-l", "exit"});
    session.sendKeys({"Enter"});
    EXPECT_EQ(session.waitExit(), 0);
}

// A character code page 437 lacks is no longer left out of the line: "DEL Ş*.TXT" typed
// without it was "DEL *.TXT", which deleted every such file.
TEST_F(TerminalSession, ACharacterWithoutACodeIsMarkedNotLeftOut) {
    writeFile(disk / "A.TXT", "kept\r\n");
    TmuxSession session(programPath("COMMAND"), disk.path(), env());
    ASSERT_TRUE(session.waitFor("C:\\>"));
    session.sendKeys({"-l", "del \u015e*.txt"});
    session.sendKeys({"Enter"});
    ASSERT_TRUE(session.waitFor("C:\\>del \u25a0*.txt\nFile not found\n")) << session.capture();
    EXPECT_TRUE(testing_support::fileExists(disk / "A.TXT"));
    session.sendKeys({"-l", "exit"});
    session.sendKeys({"Enter"});
    EXPECT_EQ(session.waitExit(), 0);
}

}  // namespace
