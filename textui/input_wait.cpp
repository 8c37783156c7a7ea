/*
 * Passes every question about waiting input through currentSource, which starts as the keyboard
 * and can be replaced. Only the pointer is kept, so a replacement source must outlive its use.
 */
#include "textui/input_wait.h"

#include "dos/key_codes.h"
#include "dos/keyboard.h"

namespace {

constexpr int keyboardBufferKeys = 16;

bool keyboardKeyWaiting() { return dos::keyWaiting(); }
bool keyboardWait(int timeoutMs) { return dos::waitForInput(timeoutMs); }

constexpr InputSource keyboardSource = {keyboardKeyWaiting, keyboardWait};
const InputSource* currentSource = &keyboardSource;

}  // namespace

void useInputSource(const InputSource* source) { currentSource = source != nullptr ? source : &keyboardSource; }

bool inputKeyWaiting() { return currentSource->keyWaiting(); }

bool inputWait(int timeoutMs) { return currentSource->waitForInput(timeoutMs); }

void discardWaitingKeys() {
    for (int i = 0; i < keyboardBufferKeys && inputKeyWaiting(); ++i) {
        // The key itself still comes from dos::readKey, whichever source reported it.
        dos::readKey();
    }
}

int drainKeyboard() {
    discardWaitingKeys();
    return 0;
}
