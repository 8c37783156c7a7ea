// The bytes of the batch files and the COPY command lines the installer composes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dos/dos_names.h"
#include "install/batch_files.h"
#include "install/copy_step.h"

namespace {

// The tests call each composing function with a buffer of known size and compare the result with a
// literal, so a change in a line end, a blank or a backslash shows up. The composers return the
// length without the end mark, or -1 when the text does not fit. The helpers supply the buffer and
// check that length; this one turns a negative length into a test failure and an empty string, so
// no string is built from it.
std::string compose(const BatchFile& batch, char drive, const char* subdir) {
    char out[512];
    int length = composeBatchFile(batch, drive, subdir, out, sizeof out);
    EXPECT_GE(length, 0);
    return length < 0 ? std::string() : std::string(out, static_cast<std::size_t>(length));
}

TEST(BatchFiles, ProgramFileChangesToTheInstallationAndRunsTheProgram) {
    EXPECT_EQ(compose(BatchTable[0], 'C', "\\QUILD"), "C:\r\ncd \\QUILD\r\nRNDL.COM %1");
    EXPECT_EQ(compose(BatchTable[0], 'D', "\\"), "D:\r\ncd \\\r\nRNDL.COM %1");
}

TEST(BatchFiles, NameFinderFileSearchesTheInstalledPhoneBook) {
    EXPECT_EQ(compose(BatchTable[1], 'C', "\\QUILD"),
              "echo off\r\n"
              "if .%1 == . goto noname\r\n"
              "C:\\QUILD\\GLIMPSER.EXE %1 C:\\QUILD\\ADDRESS.PBK\r\n"
              "goto end\r\n"
              ":noname\r\n"
              "C:\\QUILD\\GLIMPSER.EXE * C:\\QUILD\\ADDRESS.PBK\r\n"
              ":end\r\n"
              "echo on");
}

TEST(BatchFiles, RootInstallationDoublesTheBackslashAsTheTemplateSays) {
    // The template puts its own backslash after the subdirectory, so a subdirectory of "\" yields
    // two in a row.
    std::string askit = compose(BatchTable[1], 'C', "\\");
    EXPECT_NE(askit.find("\r\nC:\\\\GLIMPSER.EXE %1 C:\\\\ADDRESS.PBK\r\n"), std::string::npos) << askit;
    EXPECT_NE(askit.find("\r\nC:\\\\GLIMPSER.EXE * C:\\\\ADDRESS.PBK\r\n"), std::string::npos) << askit;
}

TEST(BatchFiles, TemplateFollowsTheBatchNameNotTheProgram) {
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(compose({"ASKITTOO.BAT", "OTHER.EXE"}, 'C', "\\Q").rfind("echo off", 0), 0u);
    EXPECT_EQ(compose({"RUN.BAT", "GLIMPSER.EXE"}, 'C', "\\Q"), "C:\r\ncd \\Q\r\nGLIMPSER.EXE %1");
}

TEST(BatchFiles, LongestSubdirectoryFitsAndASmallBufferIsRefused) {
    // The leading backslash counts towards subdirLimit, hence one X fewer.
    std::string subdir = "\\" + std::string(subdirLimit - 1, 'X');
    std::string askit = compose(BatchTable[1], 'C', subdir.c_str());
    EXPECT_NE(askit.find("C:" + subdir + "\\ADDRESS.PBK\r\n:end"), std::string::npos);
    char small[16];
    EXPECT_EQ(composeBatchFile(BatchTable[1], 'C', "\\QUILD", small, sizeof small), -1);
}

// Source drives count from 0, so 0 appears as A: in the command and 1 as B:.
InstallState stateFor(int source, const char* destination) {
    InstallState state;
    state.sourceDrive = source;
    std::snprintf(state.destinationPath, sizeof state.destinationPath, "%s", destination);
    return state;
}

std::string command(const InstallState& state, const char* name) {
    char out[160];
    int length = composeCopyCommand(state, name, out, sizeof out);
    EXPECT_EQ(length, static_cast<int>(std::strlen(out)));
    return out;
}

TEST(CopyCommand, NameStandsInAColumnOfTwentyFromTheSourceRoot) {
    InstallState state = stateFor(0, "C:\\QUILD");
    // RNDL.COM has 8 characters and gets 12 blanks to fill the column of 20; one more blank
    // separates it from the destination.
    EXPECT_EQ(command(state, "RNDL.COM"), "COPY A:\\RNDL.COM" + std::string(12, ' ') + " C:\\QUILD");
    EXPECT_EQ(command(state, "*.PDV"), "COPY A:\\*.PDV" + std::string(15, ' ') + " C:\\QUILD");
    EXPECT_EQ(command(stateFor(1, "D:\\"), "RNDL."), "COPY B:\\RNDL." + std::string(15, ' ') + " D:\\");
}

TEST(CopyCommand, NameLongerThanTheColumnIsNeverCut) {
    // Thirty characters exceed the column, so only the separating blank follows the name.
    std::string name(30, 'N');
    EXPECT_EQ(command(stateFor(0, "C:\\QUILD"), name.c_str()), "COPY A:\\" + name + " C:\\QUILD");
    char small[20];
    EXPECT_EQ(composeCopyCommand(stateFor(0, "C:\\QUILD"), "RNDL.COM", small, sizeof small), -1);
}

TEST(DosNames, JoinKeepsOneBackslashAtTheRoot) {
    char out[32];
    ASSERT_TRUE(dos::joinDosPath("C:\\QUILD", "selprefs.dat", out, sizeof out));
    EXPECT_STREQ(out, "C:\\QUILD\\selprefs.dat");
    ASSERT_TRUE(dos::joinDosPath("C:\\", "ADDRESS.PBK", out, sizeof out));
    EXPECT_STREQ(out, "C:\\ADDRESS.PBK");
    // The directory has 26 characters, the backslash 1 and the name 12, so 39 do not fit in 32.
    // The buffer must then be empty and not keep the previous path.
    EXPECT_FALSE(dos::joinDosPath("C:\\A-RATHER-LONG-DIRECTORY", "selprefs.dat", out, sizeof out));
    EXPECT_STREQ(out, "");
}

}  // namespace
