// A number as people write and paste it, turned into the bare number: `A123456(3)`, `A123 456 789`,
// `110101-19900307-7777`, `781030-5668081`, `a123456789` and `Ａ１２３４５６７８９` all become what
// the checks read.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quenlor {

// With compacting asked for, a text longer than this is judged as it stands. The longest number as
// people write it, 18 full-width characters with a full-width blank between each two and brackets
// around the last, takes 111 bytes; a text this long is no number either way, and judging it
// uncompacted keeps a line of any length the same whether it comes in one chunk or is written as
// it streams past.
inline constexpr std::size_t kLongestCompacted = 256;

// Writes the compact form of `utf8` at `out`, which has room for utf8.size() bytes (compacting
// never lengthens a text), and returns its end. It removes
//   blanks: ASCII space and TAB, U+00A0 no-break space, U+2007 figure space, U+202F narrow
//     no-break space and U+3000 ideographic space;
//   hyphens and dashes: "-", U+2010 hyphen, U+2011 non-breaking hyphen, U+2012 figure dash,
//     U+2013 en dash, U+2014 em dash, U+2212 minus sign and U+FF0D full-width hyphen-minus;
//   "/" and U+FF0F full-width solidus;
//   a pair of brackets, "(" and ")" or U+FF08 and U+FF09, around the last character, when no
//     other bracket stands in the text (as Hong Kong cards print the check digit: "A123456(3)");
// turns full-width digits and letters (U+FF10 to U+FF19, U+FF21 to U+FF3A, U+FF41 to U+FF5A) into
// ASCII and lower-case ASCII letters into upper case, and keeps everything else as it is. A text
// that is not well-formed UTF-8 is kept whole as it is: it can be no number either way, and
// removing a character between two stray bytes could join them into a new one. One pass over the
// text; compacting a compact text changes nothing.
char* WriteCompactNumber(std::string_view utf8, char* out);

// The same as a text of its own.
std::string CompactNumber(std::string_view utf8);

}  // namespace quenlor
