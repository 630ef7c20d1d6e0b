// Character classes of the C locale, independent of the process locale: the
// one table that the scanner and the statement fast path both read.
#pragma once

#include <initializer_list>

enum : unsigned char {
    kKivDBLetter = 1,
    kKivDBDigit = 2,
    kKivDBUnderscore = 4,
    kKivDBMinus = 8,
    kKivDBDot = 16,
    kKivDBSpace = 32
};

struct KivDBClassTable {
    unsigned char of[256] = {};
    constexpr KivDBClassTable() {
        for (int c = 'a'; c <= 'z'; ++c) of[c] = kKivDBLetter;
        for (int c = 'A'; c <= 'Z'; ++c) of[c] = kKivDBLetter;
        for (int c = '0'; c <= '9'; ++c) of[c] = kKivDBDigit;
        of[static_cast<unsigned char>('_')] = kKivDBUnderscore;
        of[static_cast<unsigned char>('-')] = kKivDBMinus;
        of[static_cast<unsigned char>('.')] = kKivDBDot;
        for (char c : {' ', '\t', '\n', '\v', '\f', '\r'}) of[static_cast<unsigned char>(c)] = kKivDBSpace;
    }
};
inline constexpr KivDBClassTable kKivDBClasses;

// Runs of these classes: words, justification names, digits, reals.
inline constexpr unsigned char kKivDBWordRun = kKivDBLetter | kKivDBDigit;
inline constexpr unsigned char kKivDBJustificationRun = kKivDBLetter | kKivDBDigit | kKivDBUnderscore;
inline constexpr unsigned char kKivDBDigitsRun = kKivDBDigit;
inline constexpr unsigned char kKivDBRealRun = kKivDBLetter | kKivDBDigit | kKivDBMinus | kKivDBDot;

inline bool KivDBIs(char c, unsigned char mask) { return (kKivDBClasses.of[static_cast<unsigned char>(c)] & mask) != 0; }
