// Feeds arbitrary bytes to HELP's reader as its help file and checks what it keeps:
// topics and lines within their tables, every title and line a NUL-terminated text
// within its field, no control character shown, each topic's lines inside the table.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "help/help_file.h"

namespace {

const std::string& scratchFile() {
    static std::string path = [] {
        const char* base = std::getenv("TMPDIR");
        std::string dir = std::string(base && *base ? base : "/tmp") + "/fuzz-help-XXXXXX";
        if (!mkdtemp(dir.data())) std::abort();
        return dir + "/QUILDTUP.BIN";
    }();
    return path;
}

void checkText(const char* text, std::size_t size) {
    std::size_t length = strnlen(text, size);
    if (length >= size) std::abort();
    for (std::size_t i = 0; i < length; ++i)
        if (static_cast<unsigned char>(text[i]) < ' ') std::abort();
}

HelpFile file;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* out = std::fopen(scratchFile().c_str(), "wb");
    if (!out) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, out) != size) std::abort();
    std::fclose(out);

    HelpFileResult result = readHelpFile(scratchFile().c_str(), file);
    if (result == HELP_FILE_MISSING) std::abort();
    if ((result == HELP_FILE_READ) != (file.topicCount > 0)) std::abort();
    if (file.topicCount < 0 || file.topicCount > helpTopicCapacity) std::abort();
    if (file.lineCount < 0 || file.lineCount > helpLineCapacity) std::abort();
    int next = 0;
    for (int t = 0; t < file.topicCount; ++t) {
        const HelpTopic& topic = file.topics[t];
        checkText(topic.title, sizeof topic.title);
        // topics follow one another in the table, without gaps or overlaps
        if (topic.firstLine != next || topic.lineCount < 0) std::abort();
        next = topic.firstLine + topic.lineCount;
    }
    if (next != file.lineCount) std::abort();
    for (int i = 0; i < file.lineCount; ++i) checkText(file.lines[i], sizeof file.lines[i]);
    return 0;
}
