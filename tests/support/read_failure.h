// A disk that fails part way through a file (read_failure_shim.c): the reads of the
// file whose name ends with a given text deliver its bytes up to an offset and then
// fail with EIO, as a bad sector or a share gone away makes them.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace testing_support {

// The environment that gives a built program such a disk: to add to RunOptions::env.
// A program linked statically (COMMAND, GLIMPSER) is beyond its reach.
std::vector<std::pair<std::string, std::string>> failingReadsEnv(const std::string& nameEnd, long long failAt);

// The same for this process, in a test program that links the failing reads in
// (tests/read_failure), for as long as the object lives.
class FailingReads {
public:
    FailingReads(const std::string& nameEnd, long long failAt);
    ~FailingReads();
    FailingReads(const FailingReads&) = delete;
    FailingReads& operator=(const FailingReads&) = delete;
};

}  // namespace testing_support
