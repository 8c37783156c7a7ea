/*
 * Turns the device word into an answer: non-disks fail unseen, disks wait for Enter or Esc.
 */
#include "selector/drive_prompt.h"

#include "dos/screen.h"
#include "textui/event_reader.h"

dos::CriticalAnswer drivePrompt(std::uint16_t, std::uint16_t deviceWord, std::uint16_t, std::uint16_t) {
    if (deviceWord & dos::DEVICE_NOT_A_DISK) return dos::failOperation(DRIVE_PROMPT_NOT_A_DISK);
    // The low byte counts drives from 0, so 2 is shown as C.
    dos::screenPrintf("Drive %c not ready\r\n", 'A' + (deviceWord & 0xFF));
    dos::writeText("Press Enter to retry, ESC to abort\r\n");
    for (;;) {
        KeyCode event = readEvent();
        if ((event & 0xFF) == KEY_ENTER) return dos::retryOperation();
        if (event == KEY_ESC) return dos::failOperation(DRIVE_PROMPT_ABORTED);
    }
}
