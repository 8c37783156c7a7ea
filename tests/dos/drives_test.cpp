// Drive map, start drive, per-drive current directories and DOS path resolution, on
// temporary directories standing for the drives.
#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dos/drives.h"
#include "tests/dos/temp_drive.h"
#include "tests/support/sandbox.h"

namespace {

using testing_support::makeDirs;
using testing_support::TempDir;
using testing_support::writeFile;

constexpr int driveA = 0, driveB = 1, driveC = 2, driveD = 3;

std::string hostCwd() {
    char buf[PATH_MAX];
    return getcwd(buf, sizeof buf) ? buf : "";
}

std::string curDir(int dosDrive) {
    char buf[260];
    if (dos::getCurDir(dosDrive, buf, sizeof buf) != 0) return "<error>";
    return buf;
}

// The real path of the temporary root, so that expectations compare with what the
// layer canonicalises.
using dos_testing::realOf;

class DrivesTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = realOf(tmp.path());
        c = root + "/c";
        d = root + "/d";
        makeDirs(c + "/QUILD/Data");
        makeDirs(c + "/Mixed");
        makeDirs(c + "/MIXED");
        makeDirs(c + "/sub/deeper");
        writeFile(c + "/QUILD/Prefs.Dat", "x");
        makeDirs(d + "/WORK");
        driveMap = "C=" + c + ";D=" + d + ";E=" + root + "/gone";
        ASSERT_TRUE(dos::initDrives(driveMap.c_str(), c.c_str()));
    }
    void TearDown() override { (void)chdir("/"); }

    TempDir tmp;
    std::string root, c, d, driveMap;
};

TEST_F(DrivesTest, MapEntriesAreParsedAndBadMapsRejectedWithoutChangingTheOldOne) {
    struct Case {
        std::string driveMap;
        bool ok;
    };
    std::string r = root;
    const std::vector<Case> cases = {
        {"c=" + r, true},                             // lower-case letter
        {"A=" + r + ";C=" + r + "/c;", true},         // trailing separator
        {" A=" + r + " ; C=" + r + "/c", true},       // blanks around entries
        {"C=" + r + ",free=600000", true},
        {"C", false},
        {"C=", false},
        {"1=" + r, false},
        {"CC=" + r, false},
        {"C=relative/dir", false},
        {"C=" + r + ",free=", false},
        {"C=" + r + ",free=12k", false},
        {"C=" + r + ",free=-5", false},
        {"C=" + r + ";c=" + r + "/c", false},  // one letter twice
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.driveMap);
        ASSERT_TRUE(dos::initDrives(driveMap.c_str(), c.c_str()));
        EXPECT_EQ(dos::initDrives(test.driveMap.c_str(), c.c_str()), test.ok);
        if (!test.ok) {
            // the map in force stays as it was
            EXPECT_TRUE(dos::driveMapped(driveD));
            EXPECT_EQ(dos::getDrive(), driveC);
        }
    }
}

TEST_F(DrivesTest, FreeFigureIsKeptPerDrive) {
    std::string map = "A=" + d + ",free=599999;C=" + c;
    ASSERT_TRUE(dos::initDrives(map.c_str(), c.c_str()));
    EXPECT_EQ(dos::configuredFreeBytes(driveA), 599999);
    EXPECT_EQ(dos::configuredFreeBytes(driveC), -1);
    EXPECT_EQ(dos::configuredFreeBytes(driveB), -1);
}

TEST_F(DrivesTest, UnsetOrEmptyMapIsDriveCOnTheHostRoot) {
    for (const char* map : {static_cast<const char*>(nullptr), ""}) {
        ASSERT_TRUE(dos::initDrives(map, c.c_str()));
        EXPECT_EQ(dos::getDrive(), driveC);
        for (int drive = 0; drive < dos::driveCount; ++drive)
            EXPECT_EQ(dos::driveMapped(drive), drive == driveC) << drive;
        std::string host;
        ASSERT_TRUE(dos::hostPath("C:\\", host));
        EXPECT_EQ(host, "/");
        std::string expected = c.substr(1);
        for (char& ch : expected)
            if (ch == '/') ch = '\\';
        EXPECT_EQ(curDir(0), expected);
    }
}

TEST_F(DrivesTest, StartDriveIsTheDeepestRootHoldingTheHostDirectory) {
    std::string map = "A=" + c + ";B=" + c + "/sub;D=" + d;
    ASSERT_TRUE(dos::initDrives(map.c_str(), (c + "/sub/deeper").c_str()));
    EXPECT_EQ(dos::getDrive(), driveB);
    EXPECT_EQ(curDir(0), "deeper");
    EXPECT_EQ(curDir(driveA + 1), "");  // other drives start at their roots

    // the host spelling of the rest is kept
    ASSERT_TRUE(dos::initDrives(map.c_str(), (c + "/Mixed").c_str()));
    EXPECT_EQ(dos::getDrive(), driveA);
    EXPECT_EQ(dos::currentDosDir(driveA), "A:\\Mixed");

    // a directory beside a root is not inside it: /x/sub2 is not below /x/sub
    makeDirs(c + "/sub2");
    ASSERT_TRUE(dos::initDrives(map.c_str(), (c + "/sub2").c_str()));
    EXPECT_EQ(dos::getDrive(), driveA);
    EXPECT_EQ(curDir(0), "sub2");
}

TEST_F(DrivesTest, OutsideEveryRootStartsOnTheFirstReadyDriveAtItsRoot) {
    std::string map = "B=" + root + "/gone;D=" + d + ";C=" + c;
    ASSERT_TRUE(dos::initDrives(map.c_str(), "/"));
    EXPECT_EQ(dos::getDrive(), driveC);
    EXPECT_EQ(curDir(0), "");
    EXPECT_EQ(hostCwd(), c);
}

TEST_F(DrivesTest, SetDriveTakesOnlyReadyDrivesAndTheHostFollows) {
    dos::setDrive(driveB);  // not mapped
    EXPECT_EQ(dos::getDrive(), driveC);
    dos::setDrive(4);  // E: is mapped on a missing directory: not ready
    EXPECT_TRUE(dos::driveMapped(4));
    EXPECT_FALSE(dos::driveReady(4));
    EXPECT_EQ(dos::getDrive(), driveC);
    dos::setDrive(-1);
    dos::setDrive(dos::driveCount);
    EXPECT_EQ(dos::getDrive(), driveC);

    dos::setDrive(driveD);
    EXPECT_EQ(dos::getDrive(), driveD);
    EXPECT_EQ(hostCwd(), d);
}

TEST_F(DrivesTest, EachDriveKeepsItsOwnCurrentDirectory) {
    ASSERT_EQ(dos::changeDir("C:\\QUILD"), 0);
    ASSERT_EQ(dos::changeDir("d:work"), 0);  // another drive: the default stays
    EXPECT_EQ(dos::getDrive(), driveC);
    EXPECT_EQ(curDir(0), "QUILD");
    EXPECT_EQ(curDir(driveD + 1), "WORK");
    EXPECT_EQ(hostCwd(), c + "/QUILD");

    dos::setDrive(driveD);
    EXPECT_EQ(hostCwd(), d + "/WORK");
    dos::setDrive(driveC);
    EXPECT_EQ(hostCwd(), c + "/QUILD");

    ASSERT_EQ(dos::changeDir("data"), 0);  // relative, case folded to the host's name
    EXPECT_EQ(curDir(0), "QUILD\\Data");
    EXPECT_EQ(dos::currentDosDir(driveC), "C:\\QUILD\\Data");
    EXPECT_EQ(hostCwd(), c + "/QUILD/Data");
    ASSERT_EQ(dos::changeDir("..\\..\\.."), 0);  // never above the root
    EXPECT_EQ(curDir(0), "");
    EXPECT_EQ(dos::currentDosDir(driveC), "C:\\");
}

TEST_F(DrivesTest, ChangeDirFailsForWhatIsNotADirectory) {
    ASSERT_EQ(dos::changeDir("C:\\QUILD"), 0);
    for (const char* bad : {"C:\\NOWHERE", "C:\\QUILD\\PREFS.DAT", "B:\\", "E:\\", "", "/"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(dos::changeDir(bad), -1);
        EXPECT_EQ(curDir(0), "QUILD");
    }
    // a host path inside a drive becomes that drive's directory
    ASSERT_EQ(dos::changeDir((d + "/WORK").c_str()), 0);
    EXPECT_EQ(curDir(driveD + 1), "WORK");
}

TEST_F(DrivesTest, CurrentDirectoryOfBadDrivesAndSmallBuffers) {
    char buf[8];
    EXPECT_EQ(dos::getCurDir(driveB + 1, buf, sizeof buf), -1);  // not mapped
    EXPECT_EQ(dos::getCurDir(5, buf, sizeof buf), -1);           // E: not ready
    EXPECT_EQ(dos::getCurDir(27, buf, sizeof buf), -1);
    ASSERT_EQ(dos::changeDir("C:\\QUILD\\Data"), 0);
    // "QUILD\Data" needs 11 bytes: a shortened path would be a wrong directory
    EXPECT_EQ(dos::getCurDir(0, buf, sizeof buf), -1);
    char fits[11];
    EXPECT_EQ(dos::getCurDir(0, fits, sizeof fits), 0);
    EXPECT_STREQ(fits, "QUILD\\Data");
}

TEST_F(DrivesTest, MakeDirCreatesWithTheGivenNameAndFailsOtherwise) {
    EXPECT_EQ(dos::makeDir("C:\\quild\\NewDir"), 0);
    EXPECT_TRUE(testing_support::fileExists(c + "/QUILD/NewDir"));
    EXPECT_EQ(dos::makeDir("C:\\QUILD\\NEWDIR"), -1);    // exists, in another case
    EXPECT_EQ(dos::makeDir("C:\\NOPARENT\\CHILD"), -1);  // parent missing
    EXPECT_EQ(dos::makeDir("B:\\X"), -1);
    EXPECT_EQ(dos::makeDir("E:\\X"), -1);
}

TEST_F(DrivesTest, PathsResolveCaseInsensitivelyWithinTheDrive) {
    ASSERT_EQ(dos::changeDir("C:\\QUILD"), 0);
    ASSERT_EQ(dos::changeDir("D:\\WORK"), 0);
    struct Case {
        const char* dosPath;
        std::string host;  // empty: the path does not resolve
    };
    const std::vector<Case> cases = {
        {"C:\\QUILD\\PREFS.DAT", c + "/QUILD/Prefs.Dat"},
        {"c:\\quild\\prefs.dat", c + "/QUILD/Prefs.Dat"},
        {"C:/QUILD/./DATA", c + "/QUILD/Data"},
        {"PREFS.DAT", c + "/QUILD/Prefs.Dat"},           // relative to C:'s directory
        {"DATA\\..\\PREFS.DAT", c + "/QUILD/Prefs.Dat"},
        {"\\SUB", c + "/sub"},                           // from the root
        {"C:\\QUILD\\", c + "/QUILD"},                   // trailing separator
        {"C:", c + "/QUILD"},                            // the drive's directory
        {"C:\\", c},
        {"C:\\..\\..\\QUILD", c + "/QUILD"},             // ".." stops at the root
        {"..\\..\\..", c},
        {"D:NOTES.TXT", d + "/WORK/NOTES.TXT"},          // new name kept as given
        {"D:\\new\\Deeper\\x.y", d + "/new/Deeper/x.y"}, // missing components too
        {"C:\\MIXED", c + "/MIXED"},                     // exact match first
        {"C:\\Mixed", c + "/Mixed"},
        {"C:\\mixed", c + "/MIXED"},                     // else the first in byte order
        {"/etc/hosts", "/etc/hosts"},                    // host path as it stands
        {"B:\\X", ""},                                   // not mapped
        {"E:\\X", ""},                                   // not ready
        {"C:\\FOO:BAR", ""},                             // a colon only after a drive
        {"NEW:", ""},
        {"", ""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.dosPath);
        std::string host = "unchanged";
        bool ok = dos::hostPath(test.dosPath, host);
        EXPECT_EQ(ok, !test.host.empty());
        if (ok) {
            EXPECT_EQ(host, test.host);
        }
    }
}

}  // namespace
