// The DOS environment table: read from the host once, changed by the programs without
// touching the host's own environment, listed in order, bounded in size.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dos/environment.h"

namespace {

// Copies the table in its own order, so a snapshot taken before a change can be compared with one
// taken after it.
std::vector<std::string> entries() {
    std::vector<std::string> all;
    for (int i = 0; i < dos::environmentCount(); ++i) all.emplace_back(dos::environmentEntry(i));
    return all;
}

// Each test starts from a table read from a host environment holding these.
class EnvironmentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The value holds an equals sign of its own, which shows that an entry is divided at the
        // first one and the rest is kept.
        setenv("quild_lower", "Mixed Case = kept", 1);
        setenv("QUILD_PATH", "C:\\QUILD;C:\\DOS", 1);
        // The host is read only when asked, so without this call the two variables set above would
        // not be in the table.
        dos::reloadEnvironment();
    }
    void TearDown() override {
        unsetenv("quild_lower");
        unsetenv("QUILD_PATH");
        // Reading the host again also drops whatever the test itself put in the table, so no entry
        // carries over to the next test.
        dos::reloadEnvironment();
    }
};

TEST_F(EnvironmentTest, HostVariablesArriveAsTheyAre) {
    ASSERT_NE(dos::getEnvironmentValue("quild_lower"), nullptr);
    EXPECT_STREQ(dos::getEnvironmentValue("quild_lower"), "Mixed Case = kept");
    EXPECT_EQ(dos::getEnvironmentValue("QUILD_LOWER"), nullptr);  // names match exactly
    EXPECT_EQ(dos::getEnvironmentValue("QUILD_PAT"), nullptr);    // a prefix is no match
    // This text does begin the stored entry, but a name cannot contain an equals sign, so it must
    // find nothing.
    EXPECT_EQ(dos::getEnvironmentValue("QUILD_PATH=C"), nullptr);
    std::vector<std::string> all = entries();
    // Exactly one entry: a variable listed twice would leave its value in doubt.
    EXPECT_EQ(std::count(all.begin(), all.end(), "QUILD_PATH=C:\\QUILD;C:\\DOS"), 1);
}

TEST_F(EnvironmentTest, SetReplacesInPlaceAppendsNewAndUnsetRemoves) {
    std::vector<std::string> before = entries();
    EXPECT_EQ(dos::setEnvironmentValue("QUILD_PATH", "C:\\"), 0);
    EXPECT_EQ(dos::setEnvironmentValue("QUILD_NEW", "one"), 0);
    EXPECT_EQ(dos::setEnvironmentValue("QUILD_EMPTY", ""), 0);
    std::vector<std::string> after = entries();
    // Only the two new names add entries; the changed QUILD_PATH keeps its index, which the loop
    // below checks along with every untouched entry.
    ASSERT_EQ(after.size(), before.size() + 2);
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(after[i], before[i] == "QUILD_PATH=C:\\QUILD;C:\\DOS" ? "QUILD_PATH=C:\\" : before[i]);
    EXPECT_EQ(after[before.size()], "QUILD_NEW=one");
    EXPECT_EQ(after[before.size() + 1], "QUILD_EMPTY=");
    // An empty value is still a set variable: the answer is an empty string, and a null pointer is
    // left to mean that the name is absent.
    EXPECT_STREQ(dos::getEnvironmentValue("QUILD_EMPTY"), "");

    EXPECT_EQ(dos::unsetEnvironmentValue("QUILD_PATH"), 0);
    // Removing a name that is not there counts as success and changes nothing, so the total below
    // is two added less one removed.
    EXPECT_EQ(dos::unsetEnvironmentValue("QUILD_NEVER_SET"), 0);
    EXPECT_EQ(dos::getEnvironmentValue("QUILD_PATH"), nullptr);
    EXPECT_EQ(dos::environmentCount(), static_cast<int>(before.size()) + 1);
    // Valid indexes run from 0 to the count less one; on either side of them the answer is null,
    // so a caller may also list until null.
    EXPECT_EQ(dos::environmentEntry(dos::environmentCount()), nullptr);
    EXPECT_EQ(dos::environmentEntry(-1), nullptr);

    // the host's environment is not the table
    EXPECT_STREQ(std::getenv("QUILD_PATH"), "C:\\QUILD;C:\\DOS");
    // A variable set in the table never reaches the host, so a host lookup cannot stand in for a
    // table lookup.
    EXPECT_EQ(std::getenv("QUILD_NEW"), nullptr);
}

TEST_F(EnvironmentTest, UnusableNamesAreRefused) {
    int count = dos::environmentCount();
    for (const char* name : {"", "A=B", "=X"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(dos::setEnvironmentValue(name, "v"), -1);
        EXPECT_EQ(dos::unsetEnvironmentValue(name), -1);
        EXPECT_EQ(dos::getEnvironmentValue(name), nullptr);
    }
    EXPECT_EQ(dos::setEnvironmentValue(nullptr, "v"), -1);
    // A null value is refused and does not act as a removal.
    EXPECT_EQ(dos::setEnvironmentValue("QUILD_X", nullptr), -1);
    EXPECT_EQ(dos::getEnvironmentValue(nullptr), nullptr);
    // None of the refused calls may leave an entry behind or take one away.
    EXPECT_EQ(dos::environmentCount(), count);
}

TEST_F(EnvironmentTest, RoomIsBoundedButAShrinkingChangeAlwaysGoesThrough) {
    // Two values of this size fill the room before their names are counted, so one fits and a
    // second cannot.
    std::string half(dos::environmentRoomBytes / 2, 'h');
    EXPECT_EQ(dos::setEnvironmentValue("QUILD_A", half.c_str()), 0);
    EXPECT_EQ(dos::setEnvironmentValue("QUILD_B", half.c_str()), -1);
    EXPECT_EQ(dos::getEnvironmentValue("QUILD_B"), nullptr);
    // A replacement that does not fit is refused before the old value is touched, as the next line
    // checks.
    EXPECT_EQ(dos::setEnvironmentValue("QUILD_A", (half + half).c_str()), -1);
    EXPECT_EQ(dos::getEnvironmentValue("QUILD_A"), half);
    EXPECT_EQ(dos::setEnvironmentValue("QUILD_A", "short"), 0);
    EXPECT_EQ(dos::setEnvironmentValue("QUILD_B", half.c_str()), 0);  // the room came back
    // QUILD_B has to go first, because its value and that of QUILD_C could not be held together;
    // the success that follows shows that a removal gives its room back.
    EXPECT_EQ(dos::unsetEnvironmentValue("QUILD_B"), 0);
    EXPECT_EQ(dos::setEnvironmentValue("QUILD_C", half.c_str()), 0);
}

}  // namespace
