// A command line or batch line of any bytes, taken apart as the interpreter takes it:
// its redirections, its name and words, the batch parameters put in, and the PATH an
// AUTOEXEC.BAT line would set. Every result stays within its field and ends.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "command/batch.h"
#include "command/command_line.h"
#include "command/redirection.h"
#include "command/search_path.h"

namespace {

void mustEnd(const char* field, std::size_t size) {
    if (std::memchr(field, '\0', size) == nullptr) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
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
