// The byte-order marks a text file may start with.
#ifndef COMUM_MARCA_H
#define COMUM_MARCA_H

#include <cstring>

// Notepad saves "UTF-8 with BOM": a file so saved starts with the mark
// EF BB BF, which is no part of its text.
const char MARCA_UTF8[] = "\xEF\xBB\xBF";

// Whether the bytes [p, fim) begin with the whole UTF-8 mark.
inline bool marcaUtf8(const char* p, const char* fim)
{
    return fim - p >= 3 && std::memcmp(p, MARCA_UTF8, 3) == 0;
}

// Notepad's "Unicode" is UTF-16, two bytes a character, begun by the mark
// FF FE (or FE FF): whether the bytes [p, fim) begin with it.
inline bool marcaUtf16(const char* p, const char* fim)
{
    if (fim - p < 2) {
        return false;
    }
    const unsigned char a = static_cast<unsigned char>(p[0]);
    const unsigned char b = static_cast<unsigned char>(p[1]);
    return (a == 0xFF && b == 0xFE) || (a == 0xFE && b == 0xFF);
}

#endif
