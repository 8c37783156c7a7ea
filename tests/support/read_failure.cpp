/*
 * Aims the failing reads at one file through two environment variables, handed over as a list for
 * a program about to start or set in this process while an object lives.
 */
#include "tests/support/read_failure.h"

#include <cstdlib>

namespace testing_support {

namespace {

constexpr char nameVariable[] = "QUILD_TEST_EIO_NAME";
constexpr char offsetVariable[] = "QUILD_TEST_EIO_AFTER";

}  // namespace

std::vector<std::pair<std::string, std::string>> failingReadsEnv(const std::string& nameEnd, long long failAt) {
    return {{"LD_PRELOAD", QUILD_READ_FAILURE_SHIM},
            {nameVariable, nameEnd},
            {offsetVariable, std::to_string(failAt)},
            // a sanitizer build would otherwise refuse to start behind a preload
            {"ASAN_OPTIONS", "verify_asan_link_order=0"}};
}

FailingReads::FailingReads(const std::string& nameEnd, long long failAt) {
    ::setenv(nameVariable, nameEnd.c_str(), 1);
    ::setenv(offsetVariable, std::to_string(failAt).c_str(), 1);
}

// A file opened while the object lived keeps its failing offset until it is closed.
FailingReads::~FailingReads() {
    ::unsetenv(nameVariable);
    ::unsetenv(offsetVariable);
}

}  // namespace testing_support
