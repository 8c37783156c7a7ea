// The suite installed with cmake --install into a temporary prefix, and shell command
// lines run there with their output kept.
#pragma once

#include <string>

#include "tests/support/sandbox.h"

namespace suite_test {

class InstalledSuite {
public:
    // Installs the build into prefix(); installed() says whether that worked.
    InstalledSuite();
    bool installed() const { return status_ == 0; }
    const std::string& installLog() const { return log_; }
    std::string prefix() const { return root_ / "prefix"; }
    std::string path(const std::string& relative) const { return prefix() + "/" + relative; }
    // A folder for the test's own use (an XDG_DATA_HOME, a hard disk ...).
    std::string scratch(const std::string& name) const { return root_ / name; }

private:
    testing_support::TempDir root_;
    int status_ = -1;
    std::string log_;
};

struct ShellResult {
    int status = -1;
    std::string output;  // standard output and standard error together
};

// Runs the command line through /bin/sh with standard input from /dev/null unless the
// line redirects it.
ShellResult runShell(const std::string& commandLine);

using testing_support::shellQuoted;

}  // namespace suite_test
