#include "dos/critical_error.h"

#include "dos/dos_error.h"

namespace dos {

namespace {

CriticalErrorHandler handler = nullptr;
bool inHandler = false;

}  // namespace

void setCriticalErrorHandler(CriticalErrorHandler newHandler) { handler = newHandler; }

CriticalAnswer raiseCriticalError(std::uint16_t errorValue, std::uint16_t deviceWord) {
    CriticalAnswer answer = failOperation(defaultCriticalFailValue);
    if (handler && !inHandler) {
        inHandler = true;
        // A handler may end the program or unwind (a break while it waits).
        struct Reset {
            ~Reset() { inHandler = false; }
        } reset;
        answer = handler(errorValue, deviceWord, 0, 0);
    }
    if (!answer.retry) setDosError(answer.failValue);
    return answer;
}

}  // namespace dos
