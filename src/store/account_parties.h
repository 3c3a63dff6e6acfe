#pragma once

#include <QStringList>

// The party lists of the accounts form, from the contacts file. Every list
// starts with the blank entry: choosing it means no party.
inline constexpr const char *k_blank_party = "          "; // ten blanks

struct Party_Lists {
    // The seller, buyer, appraiser, authenticator, restorer and borrower
    // lists: each contact's first name, surname and organisation, trimmed,
    // joined by one blank each.
    QStringList persons;
    // The insurer list: each contact's organisation, where it has one.
    QStringList insurers;
};

// Reads the contacts file anew into a copy of its own (the contacts book's
// array is left alone) and lists the contacts the book would load in the
// order of first name, surname and organisation (letter case aside). A
// missing file gives the blank entries alone.
Party_Lists Build_Party_Lists();
