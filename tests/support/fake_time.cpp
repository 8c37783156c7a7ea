#include "tests/support/fake_time.h"

#include <cstdlib>

#include "tests/support/sandbox.h"

namespace testing_support {

namespace {

// $LIB is the dynamic loader's own: it picks the library of the program's word size.
constexpr const char* library = "/usr/$LIB/faketime/libfaketime.so.1";

}  // namespace

std::string fakeTimePrefix(const std::string& faketimeSpec) {
    return std::string("env LD_PRELOAD=") + shellQuoted(library) + " FAKETIME=" + shellQuoted(faketimeSpec) + " ";
}

bool fakeTimeAvailable() {
    return std::system("for f in /usr/lib/*/faketime/libfaketime.so.1; do [ -e \"$f\" ] && exit 0; done; "
                       "exit 1") == 0;
}

}  // namespace testing_support
