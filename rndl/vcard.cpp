/*
 * Turns vCard text into contacts and a contact back into vCard text. Reading goes in stages:
 * physical lines are joined into logical ones, each is split into name, parameters and raw value,
 * and the properties directly inside a card fill a CardReading that becomes a contact when the
 * card ends. Decoding waits until a property is taken, since it depends on that property's
 * parameters. A card with no END before the text runs out is not returned. Writing escapes each
 * value first and folds the finished line afterwards.
 */
#include "rndl/vcard.h"

#include <cstddef>

#include "dos/dos_names.h"

namespace {

std::string upper(const std::string& text) {
    std::string out = text;
    for (char& c : out) c = dos::upperAscii(c);
    return out;
}

bool isFoldBlank(char c) { return c == ' ' || c == '\t'; }

// The physical lines of the text, each without its line end (CR LF, LF or CR).
std::vector<std::string> physicalLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    // A byte order mark is no part of the first line.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) at = 3;
    while (at < text.size()) {
        std::size_t end = text.find_first_of("\r\n", at);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(at, end - at));
        at = end;
        // CR and LF are stepped over separately, so CR LF counts as one line end, while two LF in
        // a row leave an empty line between them.
        if (at < text.size() && text[at] == '\r') ++at;
        if (at < text.size() && text[at] == '\n') ++at;
    }
    return lines;
}

struct Property {
    std::string name;  // upper case, group dropped
    std::vector<std::string> parameters;  // upper case, as written: "TYPE=HOME", "QUOTED-PRINTABLE"
    std::string value;
};

// The encoding may stand as a bare word or after ENCODING=. The plain comparisons rely on
// splitProperty having put the parameters in upper case.
bool quotedPrintable(const std::vector<std::string>& parameters) {
    for (const std::string& p : parameters) {
        if (p == "QUOTED-PRINTABLE" || p == "ENCODING=QUOTED-PRINTABLE") return true;
    }
    return false;
}

std::string charsetOf(const std::vector<std::string>& parameters) {
    for (const std::string& p : parameters) {
        if (p.compare(0, 8, "CHARSET=") == 0) return p.substr(8);
    }
    // With no CHARSET parameter the answer is one that toUtf8 leaves alone, so the bytes pass
    // through unchanged.
    return "UTF-8";
}

// Splits "GROUP.NAME;PARAM;PARAM:value" at the first colon outside quotes.
bool splitProperty(const std::string& line, Property* property) {
    std::size_t colon = std::string::npos;
    // Quotes are tracked so that a colon inside a quoted parameter, as in X="a:b":value, does not
    // end the head too early. A line without a colon outside quotes is no property, and the caller
    // drops it.
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') quoted = !quoted;
        if (line[i] == ':' && !quoted) {
            colon = i;
            break;
        }
    }
    if (colon == std::string::npos) return false;
    std::string head = upper(line.substr(0, colon));
    property->value = line.substr(colon + 1);
    property->parameters.clear();
    std::size_t semicolon = head.find(';');
    std::string name = head.substr(0, semicolon);
    std::size_t dot = name.rfind('.');
    property->name = dot == std::string::npos ? name : name.substr(dot + 1);
    while (semicolon != std::string::npos) {
        std::size_t next = head.find(';', semicolon + 1);
        property->parameters.push_back(head.substr(semicolon + 1, next == std::string::npos ? std::string::npos : next - semicolon - 1));
        semicolon = next;
    }
    return true;
}

// Logical lines: a line that begins with a blank or tab goes on the one before; a
// quoted-printable value that ends in "=" goes on in the next line.
std::vector<Property> properties(const std::string& text) {
    std::vector<std::string> lines = physicalLines(text);
    std::vector<Property> out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Unfolding comes before the split, because a fold may fall anywhere in the line, even
        // ahead of the colon. Both inner loops move i forward, so a line that was joined on is not
        // read again as a property.
        std::string line = lines[i];
        while (i + 1 < lines.size() && !lines[i + 1].empty() && isFoldBlank(lines[i + 1][0])) line += lines[++i].substr(1);
        Property property;
        if (!splitProperty(line, &property)) continue;
        if (quotedPrintable(property.parameters)) {
            while (!property.value.empty() && property.value.back() == '=' && i + 1 < lines.size()) {
                // The "=" only marks the break and is dropped before the next line is added. That
                // line may end in "=" too, hence the loop.
                property.value.pop_back();
                property.value += lines[++i];
            }
        }
        out.push_back(property);
    }
    return out;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = dos::upperAscii(c);
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Works on bytes, not characters: "=C3=A9" gives the two bytes C3 A9, which together are one UTF-8
// character. An "=" without two hex digits after it is kept as it stands.
std::string decodeQuotedPrintable(const std::string& value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '=' && i + 2 < value.size() && hexValue(value[i + 1]) >= 0 && hexValue(value[i + 2]) >= 0) {
            out.push_back(static_cast<char>(hexValue(value[i + 1]) * 16 + hexValue(value[i + 2])));
            i += 2;
        } else {
            out.push_back(value[i]);
        }
    }
    return out;
}

// A 2.1 card may give its text in a single-byte character set: Latin-1 and its
// Windows form are their code points (the Windows extras are rare in names).
std::string toUtf8(const std::string& value, const std::string& charset) {
    if (charset != "ISO-8859-1" && charset != "LATIN1" && charset != "WINDOWS-1252" && charset != "CP1252") return value;
    std::string out;
    for (char c : value) {
        unsigned char b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            out.push_back(c);
        } else {
            // A byte from 80 to FF needs two UTF-8 bytes: the top two bits go in the first, the
            // low six in the second. E9 becomes C3 A9.
            out.push_back(static_cast<char>(0xC0 | (b >> 6)));
            out.push_back(static_cast<char>(0x80 | (b & 0x3F)));
        }
    }
    return out;
}

// The value's components, split at ";" that no backslash escapes, each unescaped.
std::vector<std::string> components(const std::string& value) {
    // Starts with one empty part, so even an empty value yields a component and back() is valid.
    // As an example, a\;b;c gives "a;b" and "c", and \n becomes a line break. A lone backslash at
    // the very end is kept.
    std::vector<std::string> parts(1);
    for (std::size_t i = 0; i < value.size(); ++i) {
        char c = value[i];
        if (c == '\\' && i + 1 < value.size()) {
            char next = value[++i];
            parts.back().push_back(next == 'n' || next == 'N' ? '\n' : next);
        } else if (c == ';') {
            parts.emplace_back();
        } else {
            parts.back().push_back(c);
        }
    }
    return parts;
}

// A value with fewer components than expected reads as empty strings for the rest, so callers need
// not check the count.
std::string component(const std::vector<std::string>& parts, std::size_t index) {
    return index < parts.size() ? parts[index] : "";
}

// State of the card being read. The flags let the first name, address, note, email and
// organization win over later ones; fullName is held back until the card ends, because N may still
// follow FN.
struct CardReading {
    Contact contact;
    std::string fullName;
    bool hasName = false;
    bool hasAddress = false;
    int phones = 0;
    bool hasNote = false;
    bool hasEmail = false;
    bool hasOrganization = false;
};

void takeProperty(CardReading& card, const Property& property) {
    std::string value = property.value;
    // The order matters: the character set describes the bytes that quoted-printable hides, so
    // those must be decoded first. Splitting comes last, on UTF-8 text, where no byte of a longer
    // character can look like a semicolon or backslash.
    if (quotedPrintable(property.parameters)) value = decodeQuotedPrintable(value);
    value = toUtf8(value, charsetOf(property.parameters));
    std::vector<std::string> parts = components(value);
    Contact& contact = card.contact;
    if (property.name == "N" && !card.hasName) {
        contact.family = trimmedBlanks(component(parts, 0));
        contact.given = trimmedBlanks(component(parts, 1));
        // An N with both names blank does not count, which leaves room for a later N or for the
        // full name.
        card.hasName = !contact.family.empty() || !contact.given.empty();
    } else if (property.name == "FN") {
        card.fullName = trimmedBlanks(component(parts, 0));
    } else if (property.name == "ADR" && !card.hasAddress) {
        contact.street = component(parts, 2);
        contact.city = component(parts, 3);
        contact.region = component(parts, 4);
        contact.postalCode = component(parts, 5);
        contact.country = component(parts, 6);
        card.hasAddress = true;
    } else if (property.name == "TEL" && card.phones < 2) {
        // 4.0 may give a tel: URI.
        std::string number = trimmedBlanks(value);
        if (number.compare(0, 4, "tel:") == 0) number = number.substr(4);
        // The test for fewer than two phones keeps this index inside the array. An empty number
        // uses up a place as well, which is what lets writeVCard hold the second number in second
        // position.
        contact.phone[card.phones++] = number;
    } else if (property.name == "NOTE" && !card.hasNote) {
        contact.note = component(parts, 0);
        // A note is one text, so semicolons that split it are put back: "a;b;c" arrives as three
        // parts and is stored whole.
        for (std::size_t i = 1; i < parts.size(); ++i) contact.note += ";" + parts[i];
        card.hasNote = true;
    } else if (property.name == "EMAIL" && !card.hasEmail) {
        contact.email = trimmedBlanks(component(parts, 0));
        card.hasEmail = true;
    } else if (property.name == "ORG" && !card.hasOrganization) {
        contact.organization = trimmedBlanks(component(parts, 0));
        card.hasOrganization = true;
    } else if (property.name == "BDAY") {
        contact.birthday = trimmedBlanks(component(parts, 0));
    }
}

// Falls back on the full name only when no N gave a name: "A B C" becomes family "C" and given "A
// B", and a single word becomes the family name. A card with neither is still added, with both
// names empty.
void finishCard(CardReading& card, std::vector<Contact>& out) {
    Contact& contact = card.contact;
    if (!card.hasName && !card.fullName.empty()) {
        std::size_t blank = card.fullName.rfind(' ');
        if (blank == std::string::npos) {
            contact.family = card.fullName;
        } else {
            contact.family = trimmedBlanks(card.fullName.substr(blank + 1));
            contact.given = trimmedBlanks(card.fullName.substr(0, blank));
        }
    }
    out.push_back(contact);
}

// Text as a vCard value: backslash, comma, semicolon and line breaks escaped.
std::string escaped(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\\' || c == ',' || c == ';') {
            out.push_back('\\');
            out.push_back(c);
        } else if (c == '\r' || c == '\n') {
            // Steps over the LF of a CR LF pair, so that the pair is written as one escaped break
            // instead of two.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            out += "\\n";
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// Folds at 75 octets, never inside a UTF-8 character; each line ends with CR LF.
std::string folded(const std::string& line) {
    std::string out;
    std::size_t at = 0;
    std::size_t room = 75;
    while (line.size() - at > room) {
        // The cut moves back while it points at a continuation byte, so it lands on the first byte
        // of a character. For 200 ASCII octets the pieces hold 75, 74 and 51.
        std::size_t cut = at + room;
        while (cut > at && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
        // A run of continuation bytes longer than a line is no character to keep whole.
        if (cut == at) cut = at + room;
        out += line.substr(at, cut - at) + "\r\n ";
        at = cut;
        room = 74;  // the blank that begins a continued line is one of its octets
    }
    return out + line.substr(at) + "\r\n";
}

}  // namespace

std::vector<Contact> readVCards(const std::string& text) {
    std::vector<Contact> out;
    CardReading card;
    int depth = 0;
    for (const Property& property : properties(text)) {
        std::string value = upper(trimmedBlanks(property.value));
        if (property.name == "BEGIN" && value == "VCARD") {
            // Only an outermost BEGIN starts afresh; a nested one just raises the depth, so the
            // outer card's fields survive it. An END with no open card is ignored.
            if (depth++ == 0) card = CardReading{};
            continue;
        }
        if (property.name == "END" && value == "VCARD") {
            if (depth > 0 && --depth == 0) finishCard(card, out);
            continue;
        }
        // A card inside a card (2.1's AGENT) is no contact of its own.
        if (depth == 1) takeProperty(card, property);
    }
    return out;
}

std::string writeVCard(const Contact& contact) {
    std::string card = "BEGIN:VCARD\r\nVERSION:3.0\r\n";
    // Escaping must be done per component: the semicolons added here separate components and have
    // to stay bare. N has five, of which the last three are left empty.
    card += folded("N:" + escaped(contact.family) + ";" + escaped(contact.given) + ";;;");
    std::string full = contact.given.empty() ? contact.family
                       : contact.family.empty() ? contact.given
                                                : contact.given + " " + contact.family;
    card += folded("FN:" + escaped(full));
    // Joining the five fields tests them all at once, and one filled field is enough for an ADR.
    // The two empty components in front put the street at index 2, where takeProperty looks for
    // it.
    if (!(contact.street + contact.city + contact.region + contact.postalCode + contact.country).empty()) {
        card += folded("ADR:;;" + escaped(contact.street) + ";" + escaped(contact.city) + ";" + escaped(contact.region) +
                       ";" + escaped(contact.postalCode) + ";" + escaped(contact.country));
    }
    // A second number alone still comes back second: the first TEL is written empty.
    if (!contact.phone[0].empty() || !contact.phone[1].empty()) card += folded("TEL:" + escaped(contact.phone[0]));
    if (!contact.phone[1].empty()) card += folded("TEL:" + escaped(contact.phone[1]));
    if (!contact.note.empty()) card += folded("NOTE:" + escaped(contact.note));
    if (!contact.email.empty()) card += folded("EMAIL:" + escaped(contact.email));
    if (!contact.organization.empty()) card += folded("ORG:" + escaped(contact.organization));
    if (!contact.birthday.empty()) card += folded("BDAY:" + escaped(contact.birthday));
    return card + "END:VCARD\r\n";
}

// Takes off blanks and tabs only, so line breaks at either end stay. Text of nothing but blanks
// gives an empty string.
std::string trimmedBlanks(const std::string& text) {
    std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}
