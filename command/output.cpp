#include "command/output.h"

#include <cstdarg>
#include <cstdio>

#include "dos/console.h"

namespace command {

namespace {
std::string* capturedOutput = nullptr;
}

void captureOutput(std::string* sink) { capturedOutput = sink; }

void say(const char* text) {
    if (capturedOutput != nullptr) {
        capturedOutput->append(text);
        return;
    }
    dos::consoleWrite(text);
}

void sayBytes(const char* bytes, int count) {
    if (capturedOutput != nullptr) {
        capturedOutput->append(bytes, static_cast<std::size_t>(count));
        return;
    }
    dos::consoleWriteBytes(bytes, count);
}

void sayf(const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    say(text);
}

}  // namespace command
