// A contact as the address books of phones and mail programs exchange it, its texts in
// UTF-8: what the manager takes in from vCard and CSV files and gives out to them.
#pragma once

#include <string>

struct Contact {
    std::string family;
    std::string given;
    std::string street;
    std::string city;
    std::string region;
    std::string postalCode;
    std::string country;
    std::string phone[2];
    std::string note;
    std::string email;
    std::string organization;
    std::string birthday;
};

// The text less the blanks and tabs at either end.
std::string trimmedBlanks(const std::string& text);
