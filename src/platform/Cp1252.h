#pragma once
// Conversion between the 8-bit Windows Latin-1 (code page 1252) bytes that the
// card, account and statistics files store and UTF-8 text at the program's edges.
#include <string>
#include <string_view>

namespace ql {

// Every byte has a Unicode meaning; the five unassigned codes (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) map to the C1 control of the same value.
std::string cp1252ToUtf8(std::string_view bytes);
// The same, appended to `out` (no allocation beyond the growth of `out`).
void appendCp1252AsUtf8(std::string& out, std::string_view bytes);

// Converts UTF-8 to code page 1252. Returns false (and leaves `out` partly
// filled) when the text is not valid UTF-8 or holds a character that the code
// page cannot hold; `badOffset` then receives the byte offset of the fault.
bool utf8ToCp1252(std::string_view utf8, std::string& out, size_t* badOffset = nullptr);

// Code-page aware lower/upper case of one byte (ASCII and the accented letters).
unsigned char cp1252Lower(unsigned char c);
unsigned char cp1252Upper(unsigned char c);

} // namespace ql
