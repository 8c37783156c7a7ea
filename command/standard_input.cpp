#include "command/standard_input.h"

namespace command {

namespace {

InputSource source;

}  // namespace

InputSource currentInput() { return source; }

InputSource replaceInput(const InputSource& replacement) {
    InputSource previous = source;
    source = replacement;
    return previous;
}

bool inputRedirected() { return source.kind != InputSource::keyboard; }

bool readRedirectedByte(char* c) {
    return source.kind == InputSource::fromFile && dos::readBytes(source.file, c, 1) == 1;
}

bool readRedirectedLine(char* buffer, std::size_t size) {
    buffer[0] = '\0';
    if (source.kind != InputSource::fromFile) return false;
    std::size_t length = 0;
    bool any = false;
    char c;
    // a byte at a time, so that a program run next reads on from the line after
    while (readRedirectedByte(&c)) {
        any = true;
        if (c == '\n') break;
        if (c == 26) {  // DOS's end-of-file mark
            while (readRedirectedByte(&c)) {
            }
            break;
        }
        if (c != '\r' && length + 1 < size) buffer[length++] = c;
    }
    buffer[length] = '\0';
    return any;
}

}  // namespace command
