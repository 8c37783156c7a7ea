// The boxed "not installed" message in the middle of the screen.
#pragma once

// Shows the message until the next event, then puts back the screen under it, the
// window, the attribute and the cursor. Shows nothing when no memory can be had for
// the screen under it.
void notInstalledDialog();
