/*
 * Leaves the break handler by exception, so commands need no check of their own.
 */
#include "command/abandon.h"

namespace command {

void abandonCommand() { throw CommandAbandoned{}; }

}  // namespace command
