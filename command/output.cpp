/*
 * Sends all text through sayBytes, which picks the destination from the current target. The other
 * writers only measure or format first.
 */
#include "command/output.h"

#include <cstdarg>
#include <cstdio>

#include "dos/breaks.h"
#include "dos/console.h"
#include "dos/dos_names.h"

namespace command {

namespace {

std::string* capturedOutput = nullptr;
OutputTarget target;

}  // namespace

// The pointer is kept, so the string must outlive the capture; null ends it.
void captureOutput(std::string* sink) { capturedOutput = sink; }

OutputTarget currentOutput() { return target; }

// Returns the old target so that the caller can put it back afterwards.
OutputTarget replaceOutput(const OutputTarget& replacement) {
    OutputTarget previous = target;
    target = replacement;
    return previous;
}

void sayBytes(const char* bytes, int count) {
    if (count <= 0) {
        // Even an empty write looks for a break.
        dos::checkBreak();
        return;
    }
    switch (target.kind) {
    case OutputTarget::toFile:
        dos::checkBreak();
        dos::writeBytes(target.file, bytes, count);
        return;
    case OutputTarget::discard:
        dos::checkBreak();
        return;
    case OutputTarget::printer:
        dos::checkBreak();
        target.printed->append(bytes, static_cast<std::size_t>(count));
        return;
    case OutputTarget::console:
        break;
    }
    // Capture stands in for the console only; output sent to a file, the printer or nowhere never
    // reaches it.
    if (capturedOutput != nullptr) {
        capturedOutput->append(bytes, static_cast<std::size_t>(count));
        return;
    }
    dos::consoleWriteBytes(bytes, count);
}

void say(const char* text) { sayBytes(text, static_cast<int>(std::char_traits<char>::length(text))); }

void sayf(const char* format, ...) {
    // Longer results are cut to 1023 characters.
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    say(text);
}

void sayNamed(const char* format, const char* name) {
    char shown[1024];
    dos::harmlessNameCopy(name, shown, sizeof shown);
    // The extra 128 bytes leave room for the format's own words around a full-length name.
    char text[sizeof shown + 128];
    std::snprintf(text, sizeof text, format, shown);
    say(text);
}

}  // namespace command
