// Fixtures for tests that run the built programs as a user would: folders that stand
// for drives, files with exact bytes, and a run with given arguments, environment and
// keys on standard input.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace testing_support {

// A fresh directory under the system's temporary directory, removed with its contents
// when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

void writeFile(const std::string& path, const std::string& bytes);
std::string readFile(const std::string& path);  // empty when missing
bool fileExists(const std::string& path);
// The text in single quotes for a shell command line.
std::string shellQuoted(const std::string& text);
void makeDirs(const std::string& path);

struct RunResult {
    int status = -1;     // exit status, or 128 + signal
    std::string output;  // standard output
    std::string errors;  // standard error
};

struct RunOptions {
    std::vector<std::string> args;
    std::string input;  // bytes on standard input, then its end
    std::string workingDir;
    // Environment changes: a pair with an empty second unsets the variable.
    std::vector<std::pair<std::string, std::string>> env;
    int timeoutSeconds = 30;  // the program is killed after it
    // Run as an ordinary user (unprivileged.h) when the tests run as root, so that
    // files it may not write are files it cannot write.
    bool unprivileged = false;
};

// The path of a built program in build/bin ("INSTALL", "GLIMPSER", ...).
std::string programPath(const std::string& dosName);

// Runs the program with standard input, output and error on pipes (none of them a
// terminal) and waits for it.
RunResult runBuilt(const std::string& dosName, const RunOptions& options);

// Keys that are sent once standard output holds a text (after the previous stage's).
struct InputStage {
    std::string waitFor;
    std::string keys;
};

// Like runBuilt, with standard input fed stage by stage instead of options.input; it
// is closed after the last stage, so the end of input comes only then. Stages whose
// text never shows are not sent.
RunResult runBuiltStaged(const std::string& dosName, const RunOptions& options, const std::vector<InputStage>& stages);

}  // namespace testing_support
