// A temporary directory mapped as drive C: for tests of the DOS layer.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "dos/drives.h"
#include "tests/support/sandbox.h"

namespace dos_testing {

// The host path as the layer sees it: symbolic links (a /tmp that is one) resolved.
inline std::string realOf(const std::string& path) {
    char buf[PATH_MAX];
    return realpath(path.c_str(), buf) ? buf : path;
}

// C: on a fresh directory, the current drive; more entries may follow in extraDrives.
class TempDriveTest : public ::testing::Test {
protected:
    void mapDrives(const std::string& extraDrives = "") {
        c = realOf(tmp.path());
        std::string map = "C=" + c + extraDrives;
        ASSERT_TRUE(dos::initDrives(map.c_str(), c.c_str()));
    }
    void SetUp() override { mapDrives(); }
    // the directory goes with the test; the process must not stay in it
    void TearDown() override { (void)chdir("/"); }

    testing_support::TempDir tmp;
    std::string c;
};

}  // namespace dos_testing
