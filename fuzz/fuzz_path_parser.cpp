// The default batch directory taken from any AUTOEXEC.BAT line: never read outside the
// line, never written past the field, always a directory ending with a backslash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "dos/dos_names.h"
#include "install/autoexec_path.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One piece as the reader hands it over: at most 299 characters, NUL-terminated.
    char line[300];
    std::size_t length = size < sizeof line - 1 ? size : sizeof line - 1;
    std::memcpy(line, data, length);
    line[length] = '\0';
    char upper[sizeof line];
    dos::upperCopy(line, upper, sizeof upper);

    char out[batchDirLimit + 2];
    std::memset(out, 0x55, sizeof out);
    batchDirFromLine(upper, out, batchDirLimit + 1);
    if (out[batchDirLimit + 1] != 0x55) std::abort();
    std::size_t dirLength = std::strlen(out);
    if (dirLength == 0 || dirLength > static_cast<std::size_t>(batchDirLimit)) std::abort();
    if (out[dirLength - 1] != '\\') std::abort();
    for (std::size_t i = 0; i < dirLength; ++i)
        if (out[i] == ' ' || out[i] == ';' || static_cast<unsigned char>(out[i]) < 32) std::abort();
    return 0;
}
