// INSTALL in a real terminal: the field editor's echo, the pager's pause and
// Ctrl-C, as a user sees them.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/install/install_sandbox.h"
#include "tests/support/sandbox.h"
#include "tests/support/tmux.h"

namespace install_tests {
namespace {

using testing_support::TmuxSession;

std::string commandLine() { return testing_support::programPath("INSTALL") + " C:"; }

// Unlike InstallSandbox::options, this sets no free= figure for C:.
std::vector<std::pair<std::string, std::string>> environment(const InstallSandbox& box) {
    return {{"DOS_DRIVES", "A=" + box.floppy() + ";C=" + box.hd()},
            {"COMSPEC", testing_support::programPath("COMMAND")}};
}

// The screen row that holds the text, or an empty text.
std::string rowWith(const std::string& screen, const std::string& text) {
    std::istringstream rows(screen);
    // The whole row comes back, so a caller can compare its indentation and notice leftovers. The
    // topmost match wins.
    for (std::string row; std::getline(rows, row);)
        if (row.find(text) != std::string::npos) return row;
    return {};
}

class InstallInTerminal : public testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running.
        if (!testing_support::tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    }
};

TEST_F(InstallInTerminal, FieldsShowWhatIsTypedAndTheInstallationCompletes) {
    // With 25 lines the notes pass the 20-line page once, so a single Space is enough to reach the
    // end.
    InstallSandbox box(25);
    box.writeAutoexec("@ECHO OFF\r\nPATH C:\\DOS;C:\\UTIL\r\n");
    makeDirs(box.hdFile("DOS"));
    TmuxSession tmux(commandLine(), box.floppy(), environment(box));
    ASSERT_TRUE(tmux.waitFor("Is this OK [Y/N]?")) << tmux.capture();
    tmux.sendKeys({"y"});
    ASSERT_TRUE(tmux.waitFor("===> Install on: C:\\QUILD")) << tmux.capture();

    // The field starts as \QUILD. Two backspaces leave \QUI, and of "N_EW." only the letters are
    // taken, giving \QUINEW. Two steps left put the cursor on E, which x replaces; Home and Right
    // put it on Q, which P replaces. The result is \PUINxW.
    tmux.sendKeys({"BSpace", "BSpace"});
    // The -l makes tmux send the text literally instead of looking it up as a key name.
    tmux.sendKeys({"-l", "N_EW."});
    tmux.sendKeys({"Left", "Left", "x", "Home", "Right", "P"});
    ASSERT_TRUE(tmux.waitFor("===> Install on: C:\\PUINxW")) << tmux.capture();
    // waitFor would also accept a row with extra characters after the name; comparing the whole
    // row does not.
    EXPECT_EQ(rowWith(tmux.capture(), "===> Install on:"), "   ===> Install on: C:\\PUINxW");
    // Backspace in the middle closes the gap on the screen too.
    tmux.sendKeys({"End", "Left", "Left", "BSpace"});
    ASSERT_TRUE(tmux.waitFor("===> Install on: C:\\PUIxW")) << tmux.capture();
    EXPECT_EQ(rowWith(tmux.capture(), "===> Install on:"), "   ===> Install on: C:\\PUIxW");
    tmux.sendKeys({"Enter"});

    ASSERT_TRUE(tmux.waitFor("Batch Dir => C:\\DOS\\")) << tmux.capture();
    // Four backspaces take "DOS\" off and leave C:\, to which UTIL is added without a closing
    // backslash.
    tmux.sendKeys({"BSpace", "BSpace", "BSpace", "BSpace"});
    tmux.sendKeys({"-l", "UTIL"});
    ASSERT_TRUE(tmux.waitFor("Batch Dir => C:\\UTIL")) << tmux.capture();
    // The folder is made before Enter hands its name to the installer.
    makeDirs(box.hdFile("UTIL"));
    tmux.sendKeys({"Enter"});

    ASSERT_TRUE(tmux.waitFor("Press a key when ready ...")) << tmux.capture();
    EXPECT_EQ(rowWith(tmux.capture(), "Press a key"), "                       Press a key when ready ...");
    tmux.sendKeys({"Space"});
    ASSERT_TRUE(tmux.waitFor("File installation is complete")) << tmux.capture();
    EXPECT_EQ(tmux.waitExit(), 0);
    // The pause line was blanked and overwritten by the notes that followed.
    EXPECT_EQ(rowWith(tmux.capture(), "Press a key"), "");
    // The lower-case x typed into the field is kept in both the folder's name and the batch file's
    // text.
    EXPECT_TRUE(fileExists(box.hdFile("PUIxW/RNDL.COM")));
    EXPECT_NE(readFile(box.hdFile("UTIL/ASKIT.BAT")).find("C:\\PUIxW\\GLIMPSER.EXE %1"), std::string::npos);
}

struct BreakCase {
    const char* title;
    // The last step of each case has no keys: its prompt is only waited for, and Ctrl-C is the
    // answer.
    std::vector<std::pair<std::string, std::vector<std::string>>> steps;  // wait for, then send
    // False up to the subdirectory field, true from the batch directory prompt on, since the files
    // are copied between the two.
    bool installed;  // the files are in \QUILD by then
};

TEST_F(InstallInTerminal, CtrlCAtEveryPromptAborts) {
    const BreakCase cases[] = {
        {"drive prompt", {{"Is this OK [Y/N]?", {}}}, false},
        {"subdirectory field", {{"Is this OK [Y/N]?", {"y"}}, {"===> Install on: C:\\QUILD", {}}}, false},
        {"batch directory field",
         {{"Is this OK [Y/N]?", {"y"}}, {"===> Install on: C:\\QUILD", {"Enter"}}, {"Batch Dir => C:\\DOS\\", {}}},
         true},
        {"release notes pause",
         {{"Is this OK [Y/N]?", {"y"}},
          {"===> Install on: C:\\QUILD", {"Enter"}},
          {"Batch Dir => C:\\DOS\\", {"Enter"}},
          {"Press a key when ready ...", {}}},
         true},
    };
    for (const BreakCase& c : cases) {
        // Each case gets a fresh sandbox, so files installed by an earlier one cannot satisfy its
        // checks. The default 45 note lines are enough to bring up the pause.
        InstallSandbox box;
        box.writeAutoexec("@ECHO OFF\r\nPATH C:\\DOS\r\n");
        makeDirs(box.hdFile("DOS"));
        TmuxSession tmux(commandLine(), box.floppy(), environment(box));
        for (const auto& [text, keys] : c.steps) {
            ASSERT_TRUE(tmux.waitFor(text)) << c.title << "\n" << tmux.capture();
            if (!keys.empty()) tmux.sendKeys(keys);
        }
        tmux.sendKeys({"C-c"});
        ASSERT_TRUE(tmux.waitFor("Aborting ...")) << c.title << "\n" << tmux.capture();
        EXPECT_EQ(tmux.waitExit(), 1) << c.title;
        EXPECT_EQ(fileExists(box.hdFile("QUILD")), c.installed) << c.title;
        EXPECT_EQ(fileExists(box.hdFile("QUILD/RNDL.COM")), c.installed) << c.title;
        EXPECT_EQ(tmux.capture().find("File installation is complete"), std::string::npos) << c.title;
        // The terminal is given back in its normal modes.
        std::string modes = tmux.sttySettings();
        // stty shows a mode that is off with a minus, as in "-icanon", so the leading space
        // matches only one that is on.
        EXPECT_NE(modes.find(" icanon"), std::string::npos) << c.title << modes;
        EXPECT_NE(modes.find(" echo"), std::string::npos) << c.title << modes;
    }
}

}  // namespace
}  // namespace install_tests
