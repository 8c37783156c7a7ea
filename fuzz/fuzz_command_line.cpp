// A command line or batch line of any bytes, taken apart as the interpreter takes it:
// its redirections, its name and words, the batch parameters and environment variables
// put in, and the PATH an AUTOEXEC.BAT line would set. Every result stays within its
// field and ends.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "command/batch.h"
#include "command/command_line.h"
#include "command/redirection.h"
#include "command/search_path.h"
#include "dos/environment.h"

namespace {

void mustEnd(const char* field, std::size_t size) {
    if (std::memchr(field, '\0', size) == nullptr) std::abort();
}

// Variables for %NAME% to reach: short, in another letter case, holding redirection
// and pipe signs, and one as long as a whole line, so expansions overflow the line.
void setVariablesOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    std::string line(command::lineSize, 'L');
    dos::setEnvironmentValue("A", "x");
    dos::setEnvironmentValue("lower", "y%1%%");
    dos::setEnvironmentValue("R", ">OUT <IN | B >> C");
    dos::setEnvironmentValue("LONG", line.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    setVariablesOnce();
    char line[command::lineSize];
    std::size_t length = size < sizeof line - 1 ? size : sizeof line - 1;
    std::memcpy(line, data, length);
    line[length] = '\0';

    command::BatchFrame frame;
    frame.words = {"NAME", "ONE", "TWO"};
    frame.shifted = length % 4;
    char expanded[command::lineSize];
    command::expandBatchLine(line, frame, expanded, sizeof expanded);
    mustEnd(expanded, sizeof expanded);
    // a buffer of a few bytes cuts anywhere, inside a value too: what it holds is the
    // start of the whole expansion, and nothing is written past it
    std::vector<char> small(length % 61 + 1);
    command::expandBatchLine(line, frame, small.data(), small.size());
    mustEnd(small.data(), small.size());
    if (std::strncmp(small.data(), expanded, small.size() - 1) != 0) std::abort();

    command::Redirections redirections{};
    command::takeRedirections(expanded, &redirections);
    mustEnd(redirections.input, sizeof redirections.input);
    mustEnd(redirections.output, sizeof redirections.output);
    if (std::strpbrk(expanded, "<>") != nullptr) std::abort();

    command::CommandLine parts{};
    command::splitCommandLine(expanded, &parts);
    mustEnd(parts.name, sizeof parts.name);
    mustEnd(parts.arguments, sizeof parts.arguments);
    command::Arguments words{};
    command::splitArguments(parts.arguments, &words);
    if (words.count < 0 || words.count > command::maxArguments) std::abort();

    char path[command::lineSize];
    if (command::pathFromAutoexecLine(line, path, sizeof path)) mustEnd(path, sizeof path);
    return 0;
}
