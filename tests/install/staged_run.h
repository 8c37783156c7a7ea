// Running a built program whose keys must arrive only after it has shown a text: the
// installer's pager throws away keys typed ahead of its pause, as DOS's pager did.
#pragma once

#include <string>
#include <vector>

#include "tests/support/sandbox.h"

namespace install_tests {

struct Stage {
    std::string waitFor;  // sent once standard output holds this text (after the previous one)
    std::string keys;
};

// Like runBuilt, with standard input fed stage by stage; it is closed after the last
// stage, so the end of input comes only then. Stages whose text never shows are not sent.
testing_support::RunResult runStaged(const std::string& dosName, const testing_support::RunOptions& options,
                                     const std::vector<Stage>& stages);

}  // namespace install_tests
