// Drives on temporary directories (A: a diskette, C: a hard disk with \QUILD) and the
// interpreter's reports captured, for tests that call the interpreter's parts directly.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "command/abandon.h"
#include "command/output.h"
#include "dos/breaks.h"
#include "dos/drives.h"
#include "tests/support/sandbox.h"

namespace command_testing {

using testing_support::fileExists;
using testing_support::makeDirs;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

// Bytes that a text-mode copy would change: CR LF, a lone LF, NUL and Ctrl-Z.
inline std::string binaryBytes(char seed) {
    std::string bytes = "MZ\r\n\n";
    bytes.push_back('\0');
    bytes.push_back(26);
    bytes.push_back(seed);
    bytes += "\r\ntail";
    return bytes;
}

class DrivesFixture : public ::testing::Test {
protected:
    TempDir diskette;
    TempDir disk;
    std::string output;

    void SetUp() override {
        makeDirs(disk / "QUILD");
        std::string driveMap = "A=" + diskette.path() + ";C=" + disk.path();
        ASSERT_TRUE(dos::initDrives(driveMap.c_str(), disk.path().c_str()));
        dos::setBreakHandler(command::abandonCommand);
        command::captureOutput(&output);
    }
    void TearDown() override {
        command::captureOutput(nullptr);
        // the drives' directories go with the test; the process must not stay in one
        (void)chdir("/");
    }

    std::string take() {
        std::string taken = output;
        output.clear();
        return taken;
    }
};

// The lines of a report, CR LF removed, sorted: directory order is the host's.
inline std::vector<std::string> sortedLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

}  // namespace command_testing
