// Every record of the mainland's region codes from 1981 on: each code's names, the years each name
// was in use, the prefecture it lay under and the codes its area belongs to today.
#pragma once

#include "tables/china_tables.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace quenlor {

// The records as they are stored, in byte streams that take few bytes in the WebAssembly module,
// sorted by code and then by first year; numbers are stored seven bits a byte, the lowest first,
// the high bit set on every byte but a number's last. Generated from the yearly lists of the
// civil-affairs ministry by tables/gen_china_county_history.py, whose header gives the details:
//
// - codes: each record's code as its difference from the record before (0 for the same code);
// - starts, ends: a byte each, the first year in use and the year it ended, less 1980; an end of
//   0 for a record still in use;
// - names: for each record a byte saying where its name is, then its numbers: 0, the 1999 county
//   table's row of the same code less its first n characters (n); 1, another row less its first
//   n (its distance from the first row whose code is not below the record's, zigzagged, and n);
//   2, the next new name; 3, a new name used before (its number); 4, another row less its first
//   n characters and its last, followed by one of the stem endings (the row's distance as for
//   1, n and the ending's number); 5 and 6, as 1 and 4 of a linked row (its number among them
//   instead of its distance): the linked rows are those of the codes the record's area went to
//   (its successors) and, of a code in use today, of the codes of the records whose areas went
//   to it, in ascending order of code;
// - prefectures: a byte each, which record of the code xxxx00 a county lay under, counted from 1;
//   0 for none;
// - successors: for each retired record (none for one in use) the number of codes in use today
//   that its area belongs to, then each as its place among the codes in use today, in ascending
//   order: the first as its distance from the first of them not below the record's code,
//   zigzagged, each other as its distance from the one before less one;
// - provinces: for each two-digit province code, whether any record has it;
// - new_names: the names not found in the 1999 table, in Traditional Chinese, each followed by a
//   zero byte, and the characters their Simplified forms write otherwise where the 1999 table's
//   list (ChinaCountyData) does not replace them alike, which serves for the others;
// - stem_endings: the characters that end names of kind 4, in Traditional Chinese;
// - english: the English names of the records below province level that the 1999 county table
//   does not give (it does where a record's name is a row's own division whole), in the order of
//   the records, each followed by a zero byte. A name is read as the county table's packed English
//   names are (ChinaEnglishData): the longest Chinese ending that leaves a character before it
//   gives the English that ends it (nothing for the 市 of a prefecture-level code), and the
//   proper name before it is stored, or, where it is empty, read a character at a time by each
//   character's syllable there (ChinaSyllableOf); after "=", a name whole.
struct ChinaHistoryData {
  std::size_t count;
  std::span<const std::uint8_t> codes;
  std::span<const std::uint8_t> starts;
  std::span<const std::uint8_t> ends;
  std::span<const std::uint8_t> names;
  std::span<const std::uint8_t> prefectures;
  std::span<const std::uint8_t> successors;
  // Whether any record's code has this province, its first two digits.
  std::span<const bool, 100> provinces;
  std::string_view new_names;
  std::string_view stem_endings;
  std::span<const ChinaSimplifiedChar> simplified_chars;
  std::string_view english;
};

extern const ChinaHistoryData ChinaHistoryPacked;

}  // namespace quenlor
