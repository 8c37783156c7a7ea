/*
 * Runs shell command lines with their output caught in a temporary file, and installs the build
 * that way, keeping status and log.
 */
#include "tests/suite/installed_suite.h"

#include <sys/wait.h>

#include <cstdlib>

namespace suite_test {

ShellResult runShell(const std::string& commandLine) {
    testing_support::TempDir dir;
    std::string log = dir / "output";
    std::string line = "( " + commandLine + " ) </dev/null >" + shellQuoted(log) + " 2>&1";
    int raw = std::system(line.c_str());
    ShellResult result;
    // A shell ended by a signal reports 128 plus its number, so signal 9 gives 137.
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    result.output = testing_support::readFile(log);
    return result;
}

InstalledSuite::InstalledSuite() {
    ShellResult result = runShell(shellQuoted(QUILD_CMAKE_COMMAND) + " --install " + shellQuoted(QUILD_BUILD_DIR) +
                                  " --prefix " + shellQuoted(prefix()));
    status_ = result.status;
    log_ = result.output;
}

}  // namespace suite_test
