// What kind of display the text screen is shown on, as a program would ask the BIOS
// whether it has a colour or a monochrome adapter.
#pragma once

namespace dos {

// False when the screen goes to a terminal that shows no colours; true otherwise (a
// colour terminal, or output that is not a terminal, where the screen is only dumped
// as text at exit).
bool displayShowsColour();

}  // namespace dos
