// The installer from its argument to the end: every step once, in order.
#pragma once

// argv[1] names the target drive ("C:"). Never returns: the program ends with exit
// status 0 after the completion message, 1 at every stop.
[[noreturn]] void runInstall(int argc, char** argv);

// Makes the installation directory; true as well when it exists by the time it is
// made (two installations at once), false when it cannot be made.
bool makeInstallDirectory(const char* dosPath);
