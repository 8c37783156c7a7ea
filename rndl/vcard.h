// vCard files: versions 2.1, 3.0 and 4.0 read, 3.0 written.
#pragma once

#include <string>
#include <vector>

#include "rndl/contact.h"

// Every card of the text. Folded lines are unfolded; 2.1's QUOTED-PRINTABLE and
// CHARSET are decoded; N gives the family and given names (FN, split at its last
// blank, when there is no N); the first ADR the address; the first two TEL the
// phones; NOTE the note; the first EMAIL, ORG (its first part) and BDAY as they stand.
// Other properties are passed over.
std::vector<Contact> readVCards(const std::string& text);

// One card of version 3.0, CR LF line ends, lines folded at 75 octets.
std::string writeVCard(const Contact& contact);
