#include "engine/china_history.h"

#include "engine/language_list.h"
#include "tables/china_history_table.h"
#include "tables/china_tables.h"
#include "tables/place_names.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace quenlor {
namespace {

constexpr int kBaseYear = 1980;

// Reads the numbers of one byte stream of ChinaHistoryPacked, seven bits a byte.
class Stream {
 public:
  explicit Stream(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::uint32_t Next() {
    std::uint32_t value = 0;
    for (int shift = 0;; shift += 7) {
      if (at_ == bytes_.size()) throw std::length_error("county history stream ends early");
      const std::uint8_t byte = bytes_[at_++];
      value |= static_cast<std::uint32_t>(byte & 0x7F) << shift;
      if ((byte & 0x80) == 0) return value;
    }
  }

  std::int32_t NextSigned() {
    const std::uint32_t value = Next();
    return (value & 1) != 0 ? -static_cast<std::int32_t>(value >> 1) - 1
                            : static_cast<std::int32_t>(value >> 1);
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

// A UTF-8 name less its first `count` characters.
std::string_view DropCharacters(std::string_view name, std::size_t count) {
  std::size_t at = 0;
  for (; count > 0 && at < name.size(); --count) {
    do {
      ++at;
    } while (at < name.size() && (static_cast<unsigned char>(name[at]) & 0xC0) == 0x80);
  }
  return name.substr(at);
}

// A UTF-8 name less its last character.
std::string_view DropLastCharacter(std::string_view name) {
  std::size_t at = name.empty() ? 0 : name.size() - 1;
  while (at > 0 && (static_cast<unsigned char>(name[at]) & 0xC0) == 0x80) --at;
  return name.substr(0, at);
}

// The character of a UTF-8 text at a place counted from 0, or nothing past its end.
std::string_view NthCharacter(std::string_view text, std::size_t place) {
  const std::string_view rest = DropCharacters(text, place);
  return rest.substr(0, rest.empty() ? 0 : Utf8SequenceLength(rest));
}

// Where a list of replaced characters, sorted by Traditional code point, has this one, or null.
const ChinaSimplifiedChar* FindChar(std::span<const ChinaSimplifiedChar> chars,
                                    char32_t code_point) {
  const auto found = std::lower_bound(
      chars.begin(), chars.end(), code_point,
      [](const ChinaSimplifiedChar& c, char32_t wanted) { return c.traditional < wanted; });
  return found != chars.end() && found->traditional == code_point ? &*found : nullptr;
}

// The Simplified form of a new name: each character replaced as the history's own list says,
// else as the 1999 table's list does.
std::string Simplified(std::string_view name, std::span<const ChinaSimplifiedChar> chars) {
  std::string out;
  for (std::size_t at = 0; at < name.size();) {
    const std::size_t length = Utf8SequenceLength(name.substr(at));
    const char32_t code_point = Utf8CodePoint(name.substr(at), length);
    const ChinaSimplifiedChar* found = FindChar(chars, code_point);
    if (found == nullptr) found = FindChar(ChinaCountyPacked.simplified_chars, code_point);
    if (found != nullptr) {
      AppendUtf8(out, found->simplified);
    } else {
      out.append(name.substr(at, length));
    }
    at += length;
  }
  return out;
}

// The English names of the provinces, and of the three the county table leaves out.
std::string_view EnglishProvince(int province) {
  for (const ChinaProvinceNames& names : ChinaProvinceNamesTable) {
    if (names.code == province) return names.english;
  }
  switch (province) {
    case 71:
      return "Taiwan";
    case 81:
      return "Hong Kong";
    case 82:
      return "Macao";
    default:
      return {};
  }
}

// The Korean names of the provinces, and of the three the county table leaves out.
std::string_view KoreanProvince(int province) {
  for (const ChinaProvinceNames& names : ChinaProvinceNamesTable) {
    if (names.code == province) return names.korean;
  }
  switch (province) {
    case 71:
      return "대만";
    case 81:
      return "홍콩";
    case 82:
      return "마카오";
    default:
      return {};
  }
}

// The `count` decimal digits of a number from 0 up, leading zeros kept: years and region codes.
// (Written here rather than with the C library's formatting, which would take many bytes in the
// WebAssembly module.)
std::string Digits(int value, int count) {
  std::string digits(static_cast<std::size_t>(count), '0');
  for (int at = count - 1; at >= 0 && value > 0; --at, value /= 10) {
    digits[static_cast<std::size_t>(at)] = static_cast<char>('0' + value % 10);
  }
  return digits;
}

// The number of characters of a UTF-8 name.
std::size_t CharacterCount(std::string_view name) {
  std::size_t count = 0;
  for (const char c : name) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return count;
}

// The characters of the name of the city that a 1999 row of one of its districts (01 to 20)
// carries in front of its own, or 0.
std::size_t CityPrefixCount(const ChinaCounty& row) {
  const int county = row.rest % 100;
  if (county < 1 || county > 20) return 0;
  const int city = row.province * 10000 + row.rest / 100 * 100;
  const std::span<const std::int32_t> codes = ChinaCountyCodes();
  const auto* found = std::lower_bound(codes.data(), codes.data() + codes.size(), city);
  if (found == codes.data() + codes.size() || *found != city) return 0;
  const std::string_view name =
      ChinaCountyTable[static_cast<std::size_t>(found - codes.data())].simplified;
  return row.simplified.starts_with(name) && name.ends_with("市") ? CharacterCount(name) : 0;
}

// How a record's own English name is had.
enum class EnglishForm : std::uint8_t {
  kNone,    // a province, or a record named by its Simplified name
  kWhole,   // `english` as it stands
  kStored,  // `english` is the proper name (empty: read by syllables), the ending's English after
};

// One record of the lists. Its names are views into the tables, or into the Simplified forms of
// the names the 1999 table lacks, made once.
struct Record {
  std::int32_t code;
  std::int16_t from;
  std::int16_t until;  // 0 while in use
  std::uint8_t prefecture;
  std::uint8_t successor_count;
  EnglishForm english_form;
  std::uint32_t first_successor;
  std::string_view traditional;
  std::string_view simplified;
  std::string_view english;
};

// How a retired record's note words what became of it.
enum class Change : std::uint8_t { kAbolished, kRenamed, kBecame, kMerged, kDivided };

// The JSON tail of a place that no record is: an unlisted code's, and none.
constexpr std::string_view kUnlistedJson = ",\"status\":\"unlisted\",\"successors\":[]}";

// The name of no place, with room for a copy of kPlaceCopySize bytes.
constexpr std::array<char, kPlaceCopySize> kNoName{};

// The records unpacked and a lookup of each code's records, made the first time any is asked for;
// the places' names and JSON tails, made for one province at a time, the first time a place of it
// is asked for. The places are numbered province by province: a province's records in order, then
// the unlisted places under its prefectures and itself.
class History {
 public:
  History() : tails_(Tails()) {
    Unpack();
    Index();
  }

  std::uint16_t Place(int region_code, int birth_year, int today_year) const {
    const Slot* slot = Find(region_code);
    if (slot == nullptr) return Unlisted(region_code);
    // Nine codes in ten have one record, which is the place whatever the years.
    const std::uint32_t record =
        slot->count == 1 ? slot->first : Chosen(slot->first, slot->count, birth_year, today_year);
    return static_cast<std::uint16_t>(record +
                                      place_offset_[static_cast<std::size_t>(region_code / 10000)]);
  }

  std::span<const ChinaCountyRecord> Counties() const { return counties_; }

  void Prefetch(int code) const {
    __builtin_prefetch(&slots_[SlotOf(static_cast<std::uint32_t>(code))]);
  }

  RegionFacts Facts(std::uint16_t place) const {
    if (place == 0 || place >= places_.size() || places_[place].unlisted) {
      return {RegionStatus::kUnlisted, 0, 0, {}};
    }
    const Record& r = records_[places_[place].record];
    return {
        r.until == 0 ? RegionStatus::kInUse : RegionStatus::kRetired, r.from, r.until,
        std::span<const std::int32_t>(successors_).subspan(r.first_successor, r.successor_count)};
  }

  std::string_view JsonTail(std::uint16_t place) const {
    if (place == 0 || place >= places_.size()) return kUnlistedJson;
    return Named(refs_[kJsonRefs][place], place);
  }

  std::string_view Text(std::uint16_t place, PlaceNames names) const {
    if (place == 0 || place >= places_.size()) return {kNoName.data(), 0};
    return Named(refs_[static_cast<std::size_t>(names)][place], place);
  }

 private:
  // A place: the record it is, or for an unlisted place the record of the prefecture or province
  // that names it.
  struct PlaceInfo {
    std::uint16_t record;
    std::uint8_t province;
    bool unlisted;
  };

  // Where a place's name in one form (or its JSON tail) is: none until its province is named.
  struct Ref {
    std::atomic<const char*> data{nullptr};
    std::uint32_t size = 0;
  };
  // refs_ holds the names' forms in the order of PlaceNames, then the JSON tails.
  static constexpr std::size_t kJsonRefs = 4;

  // A place's text where its province is named, else once its province is.
  std::string_view Named(const Ref& ref, std::uint16_t place) const {
    const char* data = ref.data.load(std::memory_order_acquire);
    if (data == nullptr) [[unlikely]] {
      NamedProvince(places_[place].province);
      data = ref.data.load(std::memory_order_acquire);
    }
    return {data, ref.size};
  }

  // Each code's records, in a table of open addressing: the first record and their count.
  struct Slot {
    std::int32_t key;  // the code plus one; 0 for an empty slot
    std::uint16_t first;
    std::uint16_t count;
  };
  static constexpr std::size_t kSlots = 16384;

  static std::size_t SlotOf(std::uint32_t code) { return (code * 2654435769u) >> (32 - 14); }

  const Slot* Find(int code) const {
    if (code < 0 || code > 999999) return nullptr;
    for (std::size_t slot = SlotOf(static_cast<std::uint32_t>(code));; slot = (slot + 1) % kSlots) {
      if (slots_[slot].key == code + 1) return &slots_[slot];
      if (slots_[slot].key == 0) return nullptr;
    }
  }

  // Of the records of a code with more than one, the one in use in the first of the holder's
  // years, else the first in use in any of them, else the last before them.
  [[gnu::noinline]] std::uint32_t Chosen(std::uint32_t first_record, std::uint32_t count,
                                         int birth_year, int today_year) const {
    const int first = std::max(birth_year, kFirstCardYear);
    const int last = std::max(first, today_year);
    const auto* begin = years_.data() + first_record;
    const auto* end = begin + count;
    const auto* chosen = end;
    for (const auto* r = begin; r != end && chosen == end; ++r) {
      if (r->from <= first && (r->until == 0 || first < r->until)) chosen = r;
    }
    for (const auto* r = begin; r != end && chosen == end; ++r) {
      if (r->from <= last && (r->until == 0 || r->until > first)) chosen = r;
    }
    if (chosen == end) {
      chosen = begin;
      for (const auto* r = begin; r != end; ++r) {
        if (r->from <= last) chosen = r;
      }
    }
    return static_cast<std::uint32_t>(chosen - years_.data());
  }

  std::uint16_t Unlisted(int code) const {
    if (code < 0 || code > 999999) return 0;
    const auto prefecture = static_cast<std::size_t>(code / 100);
    if (prefecture_unlisted_[prefecture] != 0) return prefecture_unlisted_[prefecture];
    return province_unlisted_[static_cast<std::size_t>(code / 10000)];
  }

  // A Chinese ending of division names and the English it adds: 区, " District".
  struct Tail {
    std::string_view ending;
    std::string_view english;
  };

  // The endings of the county table's English names.
  static std::vector<Tail> Tails() {
    const std::string_view text = ChinaEnglishPacked.tails;
    std::vector<Tail> tails;
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t middle = text.find('\0', at);
      const std::size_t end = text.find('\0', middle + 1);
      tails.push_back({text.substr(at, middle - at), text.substr(middle + 1, end - middle - 1)});
      at = end + 1;
    }
    return tails;
  }

  // The longest ending of `name` that leaves a character before it, and its English: none for
  // the 市 of a prefecture-level city.
  static Tail TailOf(std::string_view name, bool prefecture, const std::vector<Tail>& tails) {
    const Tail* best = nullptr;
    for (const Tail& tail : tails) {
      if (name.size() > tail.ending.size() && name.ends_with(tail.ending) &&
          (best == nullptr || tail.ending.size() > best->ending.size())) {
        best = &tail;
      }
    }
    if (best == nullptr) return {};
    if (prefecture && best->ending == "市") return {best->ending, {}};
    return *best;
  }

  // A proper name in Hanyu Pinyin, each character by the county table's syllable: the syllables
  // run together, an apostrophe before one that starts with a, e or o, the first letter a
  // capital.
  static std::string Romanised(std::string_view stem) {
    std::string out;
    for (std::size_t at = 0; at < stem.size();) {
      const std::size_t length = Utf8SequenceLength(stem.substr(at));
      const std::string_view syllable = ChinaSyllableOf(Utf8CodePoint(stem.substr(at), length));
      at += length;
      if (!out.empty() && !syllable.empty() &&
          (syllable[0] == 'a' || syllable[0] == 'e' || syllable[0] == 'o')) {
        out += '\'';
      }
      out += syllable;
    }
    if (!out.empty()) out[0] = static_cast<char>(out[0] - 'a' + 'A');
    return out;
  }

  // The records' numbers and views of their names; no name is composed here.
  void Unpack() {
    const ChinaHistoryData& data = ChinaHistoryPacked;
    Stream codes(data.codes);
    Stream names(data.names);
    Stream successors(data.successors);
    // The names the 1999 table lacks, and their Simplified forms, made once each.
    std::vector<std::string_view> new_names;
    std::vector<std::size_t> simplified_ends;
    for (std::size_t at = 0; at < data.new_names.size();) {
      const std::size_t end = data.new_names.find('\0', at);
      new_names.push_back(data.new_names.substr(at, end - at));
      new_simplified_ += Simplified(new_names.back(), data.simplified_chars);
      simplified_ends.push_back(new_simplified_.size());
      at = end + 1;
    }
    const auto new_simplified = [&](std::size_t index) {
      const std::size_t start = index == 0 ? 0 : simplified_ends[index - 1];
      return std::string_view(new_simplified_).substr(start, simplified_ends[index] - start);
    };
    const std::span<const std::int32_t> old_codes = ChinaCountyCodes();
    if (data.count >= 0xFFFF) throw std::length_error("too many region records");
    // The codes first, and those in use today, which the successors are counted among.
    std::vector<std::int32_t> record_codes;
    std::vector<std::int32_t> in_use;
    record_codes.reserve(data.count);
    std::int32_t code = 0;
    for (std::size_t i = 0; i < data.count; ++i) {
      code += static_cast<std::int32_t>(codes.Next());
      record_codes.push_back(code);
      if (data.ends[i] == 0 && (in_use.empty() || in_use.back() != code)) in_use.push_back(code);
    }
    records_.reserve(data.count);
    years_.reserve(data.count);
    // The codes come in ascending order, so where each stands among others only moves on.
    std::size_t in_use_at = 0;
    for (std::size_t i = 0; i < data.count; ++i) {
      Record r{};
      r.code = record_codes[i];
      r.from = static_cast<std::int16_t>(kBaseYear + data.starts[i]);
      r.until =
          data.ends[i] == 0 ? std::int16_t{0} : static_cast<std::int16_t>(kBaseYear + data.ends[i]);
      r.prefecture = data.prefectures[i];
      // A retired record's successors are counted among the codes in use today, the first from
      // where its own code stands among them.
      r.first_successor = static_cast<std::uint32_t>(successors_.size());
      const std::uint32_t successor_count = r.until == 0 ? 0 : successors.Next();
      if (successor_count > kMaxRegionSuccessors) throw std::length_error("region successors");
      r.successor_count = static_cast<std::uint8_t>(successor_count);
      while (in_use_at < in_use.size() && in_use[in_use_at] < r.code) ++in_use_at;
      auto at = static_cast<std::ptrdiff_t>(in_use_at);
      for (std::uint32_t s = 0; s < successor_count; ++s) {
        at += s == 0 ? std::ptrdiff_t{successors.NextSigned()}
                     : static_cast<std::ptrdiff_t>(successors.Next()) + 1;
        if (at < 0 || at >= std::ssize(in_use)) throw std::length_error("region successors");
        successors_.push_back(in_use[static_cast<std::size_t>(at)]);
      }
      years_.push_back({r.from, r.until});
      if (r.code % 100 != 0) counties_.push_back({r.code, r.from, r.until});
      records_.push_back(r);
    }

    // Each code in use today with the codes of the records whose areas went to it.
    std::vector<std::pair<std::int32_t, std::int32_t>> links;
    for (const Record& r : records_) {
      for (std::size_t s = 0; s < r.successor_count; ++s) {
        links.emplace_back(successors_[r.first_successor + s], r.code);
      }
    }
    std::sort(links.begin(), links.end());
    links.erase(std::unique(links.begin(), links.end()), links.end());
    // The 1999 rows of the codes a record's area went to and, for a code in use today, of the
    // codes whose areas went to it, in order: a record's name is mostly one of theirs.
    std::vector<std::size_t> linked;
    std::size_t link_at = 0;  // the first link of the record's code or a later one
    const auto linked_rows = [&](const Record& r) {
      linked.clear();
      const auto add = [&](std::int32_t code) {
        const auto* found =
            std::lower_bound(old_codes.data(), old_codes.data() + old_codes.size(), code);
        if (found != old_codes.data() + old_codes.size() && *found == code) {
          linked.push_back(static_cast<std::size_t>(found - old_codes.data()));
        }
      };
      for (std::size_t s = 0; s < r.successor_count; ++s) add(successors_[r.first_successor + s]);
      for (std::size_t link = link_at; link < links.size() && links[link].first == r.code; ++link) {
        add(links[link].second);
      }
      std::sort(linked.begin(), linked.end());
      linked.erase(std::unique(linked.begin(), linked.end()), linked.end());
    };

    std::size_t next_new = 0;
    std::size_t next_english = 0;
    // The names made of a row's stem and another ending: where each record's forms are in
    // stem_names_, viewed once it is whole.
    struct StemName {
      std::size_t record;
      std::size_t at;
      std::size_t traditional;
      std::size_t simplified;
    };
    std::vector<StemName> stem_names;
    std::size_t nearest = 0;  // the first 1999 row whose code is not below the record's
    for (std::size_t i = 0; i < records_.size(); ++i) {
      Record& r = records_[i];
      const std::int32_t code = r.code;
      while (nearest < old_codes.size() && old_codes[nearest] < code) ++nearest;
      while (link_at < links.size() && links[link_at].first < code) ++link_at;
      const std::uint32_t source = names.Next();
      // The 1999 row the name is taken from, where it is: of the same code, of one near it, of
      // a linked one.
      std::size_t row = 0;
      if (source == 0 || source == 1 || source == 4) {
        const auto near = static_cast<std::ptrdiff_t>(nearest);
        const std::ptrdiff_t at = source == 0 ? near : near + names.NextSigned();
        if (at < 0 || at >= std::ssize(old_codes)) throw std::length_error("county history row");
        row = static_cast<std::size_t>(at);
      } else if (source == 5 || source == 6) {
        linked_rows(r);
        const std::size_t number = names.Next();
        if (number >= linked.size()) throw std::length_error("county history linked row");
        row = linked[number];
      }
      if (source == 0 || source == 1 || source == 5) {
        const std::size_t dropped = names.Next();
        const ChinaCounty& old = ChinaCountyTable[row];
        r.traditional = DropCharacters(old.name, dropped);
        r.simplified = DropCharacters(old.simplified, dropped);
        // The row's English names its own division: a name taken whole from it, after the name
        // of the city its districts carry in front, has that English if the row is of the
        // record's level (a prefecture-level 巴中市 is Bazhong, the county-level one Bazhong City).
        const bool same_level = (old.rest % 100 == 0) == (code % 100 == 0);
        if (same_level && !old.english.empty()) {
          if (CityPrefixCount(old) == dropped) {
            r.english_form = EnglishForm::kWhole;
            r.english = old.english;
          }
        }
      } else if (source == 4 || source == 6) {
        const std::size_t dropped = names.Next();
        const std::string_view ending = NthCharacter(data.stem_endings, names.Next());
        if (ending.empty()) throw std::length_error("county history stem name");
        const ChinaCounty& old = ChinaCountyTable[row];
        const std::size_t at = stem_names_.size();
        stem_names_ += DropLastCharacter(DropCharacters(old.name, dropped));
        stem_names_ += ending;
        const std::size_t traditional = stem_names_.size() - at;
        stem_names_ += DropLastCharacter(DropCharacters(old.simplified, dropped));
        stem_names_ += Simplified(ending, data.simplified_chars);
        stem_names.push_back({i, at, traditional, stem_names_.size() - at - traditional});
      } else {
        const std::size_t index = source == 2 ? next_new++ : names.Next();
        r.traditional = new_names.at(index);
        r.simplified = new_simplified(index);
      }
      // The English of the records the 1999 table does not name is stored in their order, less
      // the English of their kind of division, or whole after "=".
      if (r.english_form == EnglishForm::kNone && code % 10000 != 0 &&
          next_english < data.english.size()) {
        const std::size_t end = data.english.find('\0', next_english);
        const std::string_view stored = data.english.substr(next_english, end - next_english);
        next_english = end + 1;
        if (stored.starts_with('=')) {
          r.english_form = EnglishForm::kWhole;
          r.english = stored.substr(1);
        } else {
          r.english_form = EnglishForm::kStored;
          r.english = stored;
        }
      }
    }
    if (next_english != data.english.size()) throw std::length_error("region English names");
    const std::string_view made(stem_names_);
    for (const StemName& name : stem_names) {
      records_[name.record].traditional = made.substr(name.at, name.traditional);
      records_[name.record].simplified = made.substr(name.at + name.traditional, name.simplified);
    }
  }

  // The lookup of codes, and the places numbered province by province.
  void Index() {
    std::size_t last_slot = 0;
    for (std::size_t i = 0; i < records_.size(); ++i) {
      const std::int32_t code = records_[i].code;
      if (i > 0 && records_[i - 1].code == code) {
        ++slots_[last_slot].count;
        continue;
      }
      std::size_t slot = SlotOf(static_cast<std::uint32_t>(code));
      while (slots_[slot].key != 0) slot = (slot + 1) % kSlots;
      slots_[slot] = {code + 1, static_cast<std::uint16_t>(i), 1};
      last_slot = slot;
    }
    places_.push_back({0, 0, false});  // place 0: none
    std::size_t at = 0;
    for (std::size_t province = 0; province < 100; ++province) {
      first_place_[province] = static_cast<std::uint16_t>(places_.size());
      place_offset_[province] = static_cast<std::uint16_t>(places_.size() - at);
      const std::size_t begin = at;
      while (at < records_.size() &&
             static_cast<std::size_t>(records_[at].code / 10000) == province) {
        places_.push_back(
            {static_cast<std::uint16_t>(at), static_cast<std::uint8_t>(province), false});
        ++at;
      }
      // The unlisted places: under each prefecture code, named by its latest record, and under
      // the province.
      for (std::size_t i = begin; i < at; ++i) {
        const Record& r = records_[i];
        const bool last_of_code = i + 1 == records_.size() || records_[i + 1].code != r.code;
        if (!last_of_code || r.code % 100 != 0) continue;
        const auto place = static_cast<std::uint16_t>(places_.size());
        places_.push_back(
            {static_cast<std::uint16_t>(i), static_cast<std::uint8_t>(province), true});
        if (r.code % 10000 == 0) {
          province_unlisted_[province] = place;
        } else {
          prefecture_unlisted_[static_cast<std::size_t>(r.code / 100)] = place;
        }
      }
      if (places_.size() > 0xFFFF) throw std::length_error("too many region places");
    }
    first_place_[100] = static_cast<std::uint16_t>(places_.size());
    for (std::vector<Ref>& refs : refs_) refs = std::vector<Ref>(places_.size());
    // An unlisted place's JSON tail says only that, whatever its province.
    for (std::size_t place = 1; place < places_.size(); ++place) {
      if (!places_[place].unlisted) continue;
      refs_[kJsonRefs][place].size = static_cast<std::uint32_t>(kUnlistedJson.size());
      refs_[kJsonRefs][place].data.store(kUnlistedJson.data(), std::memory_order_relaxed);
    }
  }

  // The records of one code, in order of their years.
  std::span<const Record> RecordsOf(int code) const {
    const Slot* slot = Find(code);
    if (slot == nullptr) return {};
    return std::span<const Record>(records_).subspan(slot->first, slot->count);
  }

  // The province's record (its latest), or nullptr.
  const Record* ProvinceOf(int code) const {
    const std::span<const Record> records = RecordsOf(code / 10000 * 10000);
    return records.empty() ? nullptr : &records.back();
  }

  const Record* PrefectureOf(const Record& r) const {
    if (r.prefecture == 0) return nullptr;
    const std::span<const Record> records = RecordsOf(r.code / 100 * 100);
    return r.prefecture <= records.size() ? &records[r.prefecture - 1U] : nullptr;
  }

  // A record's name with what stands above it: its province unless it is one, and its prefecture
  // unless `relative_to` lies in the same one; `form` 0 Traditional, 1 Simplified.
  std::string Composed(const Record& r, int form, const Record* relative_to) const {
    const auto name = [form](const Record& x) { return form == 0 ? x.traditional : x.simplified; };
    std::string out;
    const Record* province = ProvinceOf(r.code);
    const bool same_province =
        relative_to != nullptr && relative_to->code / 10000 == r.code / 10000;
    if (province != nullptr && province != &r && !same_province) out += name(*province);
    const Record* prefecture = PrefectureOf(r);
    const Record* other = relative_to != nullptr ? PrefectureOf(*relative_to) : nullptr;
    const bool same_prefecture = same_province && prefecture != nullptr && other != nullptr &&
                                 name(*prefecture) == name(*other);
    if (prefecture != nullptr && !same_prefecture) out += name(*prefecture);
    out += name(r);
    return out;
  }

  // A division's own name in English (every record below province level has one).
  std::string Own(const Record& r) const {
    std::string out;
    if (r.english_form == EnglishForm::kWhole) {
      out = r.english;
    } else if (r.english_form == EnglishForm::kStored) {
      const Tail tail = TailOf(r.simplified, r.code % 100 == 0, tails_);
      out = r.english.empty()
                ? Romanised(r.simplified.substr(0, r.simplified.size() - tail.ending.size()))
                : std::string(r.english);
      out += tail.english;
    }
    return out.empty() ? std::string(r.simplified) : out;
  }

  // A record's English name: its own division's; for a district of a city (01 to 20) the city's
  // after it, as the county table's districts carry it; then its province's English name. A
  // province alone by its English name.
  std::string English(const Record& r) const {
    const std::string_view province = EnglishProvince(r.code / 10000);
    if (r.code % 10000 == 0) return std::string(province.empty() ? r.simplified : province);
    std::string out = Own(r);
    const Record* prefecture = PrefectureOf(r);
    if (prefecture != nullptr && r.code % 100 >= 1 && r.code % 100 <= 20 &&
        prefecture->simplified.ends_with("市")) {
      (out += ", ") += Own(*prefecture);
    }
    if (!province.empty()) (out += ", ") += province;
    return out;
  }

  // A record's Korean name: its province's Korean name, then its prefecture's and its own names in
  // the mainland's characters, as Korean writing has no settled Hangul forms for counties; a
  // province alone by its Korean name.
  std::string Korean(const Record& r) const {
    const std::string_view province = KoreanProvince(r.code / 10000);
    if (province.empty()) return Composed(r, 1, nullptr);
    if (r.code % 10000 == 0) return std::string(province);
    std::string out(province);
    out += ' ';
    const Record* prefecture = PrefectureOf(r);
    if (prefecture != nullptr) out += prefecture->simplified;
    out += r.simplified;
    return out;
  }

  // What became of a retired record, and the records in use today that its area belongs to.
  Change ChangeOf(const Record& r, std::vector<const Record*>& now) const {
    now.clear();
    for (std::size_t s = 0; s < r.successor_count; ++s) {
      const std::span<const Record> records = RecordsOf(successors_[r.first_successor + s]);
      if (!records.empty()) now.push_back(&records.back());
    }
    if (now.empty()) return Change::kAbolished;
    if (now.size() > 1) return Change::kDivided;
    if (now[0]->code == r.code) return Change::kRenamed;
    return now[0]->from >= r.until ? Change::kBecame : Change::kMerged;
  }

  static std::string Year(int year) { return Digits(year, 4); }

  // The note of a retired record in one language: （2010 年併入東城區）, in the words of the
  // language files (NotesOf).
  std::string Note(const Record& r, PlaceNames names) const {
    const HistoryNoteWords& words = NotesOf(names);
    std::vector<const Record*> now;
    const Change change = ChangeOf(r, now);
    std::string places;
    for (std::size_t i = 0; i < now.size(); ++i) {
      if (i > 0) places += i + 1 == now.size() ? words.last_separator : words.separator;
      if (names == PlaceNames::kEnglish) {
        // The successor's own name, with its province when that is another; with its prefecture
        // when its own name is the retired record's, as when only the prefecture changed (梅縣地區
        // 豐順縣 became 梅州市豐順縣), which English names of counties leave out.
        if (now[i]->code / 10000 != r.code / 10000) {
          places += English(*now[i]);
          continue;
        }
        const std::string own = Own(*now[i]);
        places += own;
        const Record* prefecture = PrefectureOf(*now[i]);
        if (prefecture != nullptr && own == Own(r)) (places += ", ") += Own(*prefecture);
      } else if (names == PlaceNames::kKorean) {
        places +=
            now[i]->code / 10000 == r.code / 10000 ? Composed(*now[i], 1, &r) : Korean(*now[i]);
      } else {
        places += Composed(*now[i], names == PlaceNames::kTraditional ? 0 : 1, &r);
      }
    }
    constexpr std::array<std::string_view HistoryNoteWords::*, 5> kPhrases = {
        &HistoryNoteWords::abolished, &HistoryNoteWords::renamed, &HistoryNoteWords::became,
        &HistoryNoteWords::merged, &HistoryNoteWords::divided};
    return Filled(words.*kPhrases[static_cast<std::size_t>(change)], Year(r.until), places);
  }

  // The words of the language whose place column is `names`.
  static const HistoryNoteWords& NotesOf(PlaceNames names) {
    constexpr std::array<std::string_view, 4> kColumns = {"traditional", "simplified", "english",
                                                          "korean"};
    const std::string_view column = kColumns.at(static_cast<std::size_t>(names));
    for (const HistoryNoteWords& words : kHistoryNotes) {
      if (words.column == column) return words;
    }
    return kHistoryNotes.front();
  }

  // A phrase of the language files with {year} and {places} filled in.
  static std::string Filled(std::string_view phrase, std::string_view year,
                            std::string_view places) {
    std::string out;
    while (!phrase.empty()) {
      const std::size_t open = phrase.find('{');
      out += phrase.substr(0, open);
      if (open == std::string_view::npos) break;
      const std::size_t close = phrase.find('}', open);
      const std::string_view slot = phrase.substr(open + 1, close - open - 1);
      out += slot == "year" ? year : places;
      phrase.remove_prefix(close + 1);
    }
    return out;
  }

  static void AddJson(std::string& json, const RegionFacts& facts) {
    json += ",\"status\":\"";
    json += RegionStatusName(facts.status);
    json += '"';
    if (facts.from != 0) json += ",\"from\":" + Digits(facts.from, 4);
    if (facts.until != 0) json += ",\"until\":" + Digits(facts.until, 4);
    json += ",\"successors\":[";
    for (std::size_t i = 0; i < facts.successors.size(); ++i) {
      if (i != 0) json += ',';
      (json += '"') += Digits(facts.successors[i], 6);
      json += '"';
    }
    json += "]}";
  }

  // Names one province's places, the first time any of them is asked for, by whichever thread
  // asks first.
  void NamedProvince(std::size_t province) const {
    std::call_once(named_once_[province], [this, province] { NameProvince(province); });
  }

  // Each form's names of the province's places one after another, with room for a copy of
  // kPlaceCopySize bytes from the last, and their JSON tails; then where each place's are.
  void NameProvince(std::size_t province) const {
    const std::size_t first = first_place_[province];
    const std::size_t end = first_place_[province + 1];
    std::array<std::string, 5>& texts = named_[province];
    std::array<std::vector<std::uint32_t>, 5> ends;
    for (std::vector<std::uint32_t>& at : ends) at.reserve(end - first + 1);
    constexpr std::array<PlaceNames, 4> kForms = {PlaceNames::kTraditional, PlaceNames::kSimplified,
                                                  PlaceNames::kEnglish, PlaceNames::kKorean};
    for (std::size_t place = first; place < end; ++place) {
      const Record& r = records_[places_[place].record];
      std::array<std::string, 4> forms = {Composed(r, 0, nullptr), Composed(r, 1, nullptr),
                                          English(r), Korean(r)};
      for (std::size_t form = 0; form < forms.size(); ++form) {
        if (places_[place].unlisted) {
          forms[form] += NotesOf(kForms[form]).unlisted;
        } else if (r.until != 0) {
          forms[form] += Note(r, kForms[form]);
        }
        if (forms[form].size() > kMaxRegionNameSize) throw std::length_error("region name");
        texts[form] += forms[form];
        ends[form].push_back(static_cast<std::uint32_t>(texts[form].size()));
      }
      if (!places_[place].unlisted)
        AddJson(texts[kJsonRefs], Facts(static_cast<std::uint16_t>(place)));
      ends[kJsonRefs].push_back(static_cast<std::uint32_t>(texts[kJsonRefs].size()));
    }
    for (std::size_t form = 0; form < texts.size(); ++form) {
      if (form != kJsonRefs) texts[form].append(kPlaceCopySize, '\0');
      std::uint32_t start = 0;
      for (std::size_t place = first; place < end; ++place) {
        Ref& ref = refs_[form][place];
        const std::uint32_t stop = ends[form][place - first];
        if (form == kJsonRefs && places_[place].unlisted) continue;
        ref.size = stop - start;
        ref.data.store(texts[form].data() + start, std::memory_order_release);
        start = stop;
      }
    }
  }

  const std::vector<Tail> tails_;
  std::vector<Record> records_;
  struct Years {
    std::int16_t from;
    std::int16_t until;
  };
  std::vector<Years> years_;                 // each record's, beside records_
  std::vector<ChinaCountyRecord> counties_;  // the county-level records
  std::vector<std::int32_t> successors_;
  std::string new_simplified_;  // the Simplified forms of the new names, one after another
  std::string stem_names_;      // the names made of a row's stem and another ending, both forms
  std::array<Slot, kSlots> slots_{};
  std::vector<PlaceInfo> places_;
  std::array<std::uint16_t, 101> first_place_{};   // each province's first place
  std::array<std::uint16_t, 100> place_offset_{};  // a record's place less its number
  std::array<std::uint16_t, 100> province_unlisted_{};
  std::array<std::uint16_t, 10000> prefecture_unlisted_{};
  // Each province's names in each form, one after another, and its places' JSON tails.
  mutable std::array<std::array<std::string, 5>, 100> named_;
  mutable std::array<std::once_flag, 100> named_once_;
  mutable std::array<std::vector<Ref>, 5> refs_;
};

const History& Histories() {
  static const History history;
  return history;
}

}  // namespace

void PrefetchChinaRegionPlace(int region_code) {
  Histories().Prefetch(region_code);
}

std::uint16_t ChinaRegionPlace(int region_code, int birth_year, int today_year) {
  return Histories().Place(region_code, birth_year, today_year);
}

std::span<const ChinaCountyRecord> ChinaCountyRecords() {
  return Histories().Counties();
}

RegionFacts ChinaRegionFacts(std::uint16_t place) {
  return Histories().Facts(place);
}

std::string_view ChinaRegionName(std::uint16_t place, PlaceNames names) {
  return Histories().Text(place, names);
}

PlaceText ChinaRegionPlaceText(std::uint16_t place, PlaceNames names) {
  const std::string_view name = Histories().Text(place, names);
  return {name.data(), name.size()};
}

std::string_view ChinaRegionJsonTail(std::uint16_t place) {
  return Histories().JsonTail(place);
}

}  // namespace quenlor
