// The DOS-name helpers every program shares: rename patterns, directory parts,
// joining, the 8.3 form and the names the file services refuse.
#include <gtest/gtest.h>

#include <string>

#include "dos/dos_names.h"

namespace {

struct PatternCase {
    const char* name;
    const char* pattern;
    const char* result;
};

TEST(ApplyNamePattern, WildcardsTakeFromTheName) {
    const PatternCase cases[] = {
        {"ONE.PDV", "*.BAK", "ONE.BAK"},
        {"ONE.PDV", "*.*", "ONE.PDV"},
        {"ONE.PDV", "NEW.*", "NEW.PDV"},
        {"ONE.PDV", "??X.*", "ONX.PDV"},
        {"ONE.PDV", "X*", "XNE"},
        {"RNDL", "*.COM", "RNDL.COM"},
        {"RNDL.COM", "*.", "RNDL"},
        {"AB.C", "????????.???", "AB.C"},
    };
    for (const PatternCase& c : cases) {
        char out[64];
        dos::applyNamePattern(c.name, c.pattern, out, sizeof out);
        EXPECT_STREQ(out, c.result) << c.name << " under " << c.pattern;
    }
}

struct PathCase {
    const char* path;
    std::size_t directoryLength;
};

// The length includes the separator or drive colon before the name, so that many characters of the
// path can take another name directly: 7 for "A:\DIR\", 2 for "A:".
TEST(DirectoryPartLength, DriveAndDirectoriesBeforeTheName) {
    const PathCase cases[] = {
        {"A:\\DIR\\X.COM", 7}, {"A:X.COM", 2}, {"X.COM", 0}, {"\\X.COM", 1},
        {"A:\\", 3},           {"A:", 2},      {"C:/QUILD/X", 9}, {"/tmp/x", 5},
    };
    for (const PathCase& c : cases) {
        EXPECT_EQ(dos::directoryPartLength(c.path), c.directoryLength) << c.path;
    }
}

// A bare "C:" gets no separator, since "C:\X.COM" would mean the root instead of the drive's
// current directory. "/tmp" is joined with a slash, "C:\QUILD" with a backslash.
TEST(JoinDosPath, OneSeparatorBetweenAndNothingCutShort) {
    struct JoinCase {
        const char* dir;
        const char* name;
        const char* joined;
    };
    const JoinCase cases[] = {
        {"C:\\QUILD", "X.COM", "C:\\QUILD\\X.COM"},
        {"C:\\", "X.COM", "C:\\X.COM"},
        {"C:", "X.COM", "C:X.COM"},
        {"", "X.COM", "X.COM"},
        {"/tmp/", "x", "/tmp/x"},
        {"/tmp", "x", "/tmp/x"},
    };
    for (const JoinCase& c : cases) {
        char out[64];
        EXPECT_TRUE(dos::joinDosPath(c.dir, c.name, out, sizeof out)) << c.joined;
        EXPECT_STREQ(out, c.joined);
    }
    // The joined path needs 14 characters and a NUL. With room for 8 the call fails and leaves an
    // empty string, so a caller never sees a shortened path that names something else.
    char small[8];
    EXPECT_FALSE(dos::joinDosPath("C:\\QUILD", "X.COM", small, sizeof small));
    EXPECT_STREQ(small, "");
}

// The two checks differ: a short name has one to eight characters and at most one dot, with one to
// three after it, while a creatable name may be long or hold wildcards and blanks. Empty names and
// control characters fail both.
TEST(DosNameChecks, ShortNamesAndNamesTheFileServicesMayCreate) {
    struct NameCase {
        const char* name;
        bool isShort;
        bool creatable;
    };
    const NameCase cases[] = {
        {"ADDRESS.PBK", true, true}, {"A", true, true},           {"RNDL", true, true},
        {"TOOLONGNAME.X", false, true}, {"A.TEXT", false, true},  {"A.B.C", false, true},
        {".PBK", false, true},       {"A.", false, true},         {"*.PDV", false, true},
        {"A B", false, true},        {"", false, false},          {"A\x1b[31m", false, false},
        {"TAB\tX", false, false},  {"caf\x82.txt", true, true},
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(dos::isShortName(c.name), c.isShort) << c.name;
        EXPECT_EQ(dos::isCreatableName(c.name), c.creatable) << c.name;
    }
}

TEST(UpperCase, OnlyAsciiLettersChange) {
    // Byte 0x82 is a letter in the DOS code page but not in ASCII, so it must come through
    // unchanged.
    char text[] = "c:\\quild\x82z";
    dos::upperCaseAscii(text);
    EXPECT_STREQ(text, "C:\\QUILD\x82Z");
    EXPECT_TRUE(dos::sameTextAnyCase("Noname", "NONAME"));
    EXPECT_FALSE(dos::sameTextAnyCase("NONAM", "NONAME"));
}

}  // namespace
