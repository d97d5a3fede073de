// The engine's entry points for JavaScript, compiled to WebAssembly.
//
// JavaScript writes the texts to check into the input area, one after the other as UTF-8, with
// the length of each in bytes beside them, and calls quenlor_check once for all of them. Each
// text is judged by WriteVerdict, and its fields are those of the command line's JSON object,
// visited in the same order by VisitFields, so the package has whatever fields that list gains.
// They are written to a tape that JavaScript turns into plain objects: for every result its
// number of fields, then four integers a field (the key's number, the value's type, where the
// value starts and ends in the UTF-16 text area). The key numbers are those of quenlor::Field,
// and one more, kNumberKey, for the compacted number; JavaScript asks for their names once, and
// may leave out fields it does not want (the input, which it has already, or the verdict), which
// are then neither written nor, for the verdict, even worded.
// quenlor_valid judges the same input and writes one byte a text: whether it is valid.
// The lists JavaScript offers its callers (the kinds Make makes, the languages) come from here
// too, so that the registry of kinds stays the only one.
//
// Every area belongs to this module and stays valid until the next call.
#include "engine/birth_date.h"
#include "engine/compact.h"
#include "engine/encoding.h"
#include "engine/json.h"
#include "engine/judgement.h"
#include "engine/kinds.h"
#include "engine/make.h"
#include "engine/random.h"
#include "engine/verdict.h"
#include "engine/wording.h"
#include "text/utf8.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

extern "C" {
// Today's local date as yyyymmdd, from the package's script: asked at most once a call, and only
// when a text's judgement may read the day.
[[clang::import_module("env"), clang::import_name("quenlor_today")]] std::int32_t QuenlorToday();
}

namespace {

using quenlor::Judging;
using quenlor::Language;

// The key of the compacted number, after the keys of quenlor::Field: "number", as the command
// line's --compact writes it.
constexpr std::int32_t kNumberKey = static_cast<std::int32_t>(quenlor::kFieldCount);
constexpr std::size_t kKeyCount = quenlor::kFieldCount + 1;

// The options of a make request, in the order quenlor_make reads their values and quenlor_list(3)
// names them for JavaScript.
using quenlor::kRequestOptions;

// A result is one record of kRecordSize integers: the set of its fields (bit i for key i), then
// one value for each key, read only where its bit is set. A value is
//   0 and up, below kCharBase     the engine's word that JavaScript keeps under that number
//   kCharBase + c                 the one ASCII character c
//   kUpgradedBase + 256 * y + c   the 18-character form of the old mainland number judged: its
//                                 first six digits, the century y, its other nine, the check c
//   kDateBase + yyyymmdd          the date, as YYYY-MM-DD
//   kNull, kFalse, kTrue          null, false, true
//   kJudged                       the number judged, which JavaScript has: the input or, with
//                                 compacting, the compacted number
//   kExtraBase - i                what the extra area holds from i on, whose first integer says
//                                 what it is:
//     kText, start, end           the text between start and end in the UTF-16 text area
//     kFaults, count, ...         `count` faults, each code | from << 8 | to << 16 | expected << 24
//     kPieces, count, ...         a text joined of `count` values, as above
//     kRegion, status, from, until, code, count, ...
//                                 a mainland region (quenlor::RegionFacts): its status, its years
//                                 (0 for none), its code and its `count` successors' codes
// Texts kept from this call on are listed in the kept area, three integers each (the number, where
// the text starts and ends in the text area), for JavaScript to keep before it reads any record.
// The verdict comes as pieces, cut where the number judged, the birthplace and the upgraded number
// stand in it, when every other piece is a kept one (they recur, and are kept by their bytes the
// second time they come); otherwise as one text.
constexpr std::size_t kRecordSize = 1 + kKeyCount;
static_assert(kKeyCount <= 32, "a record's set of fields is one 32-bit word");
constexpr std::int32_t kCharBase = 1 << 28;
constexpr std::int32_t kUpgradedBase = 1 << 29;
constexpr std::int32_t kDateBase = 1 << 30;
constexpr std::int32_t kNull = -1;
constexpr std::int32_t kFalse = -2;
constexpr std::int32_t kTrue = -3;
constexpr std::int32_t kJudged = -4;
constexpr std::int32_t kExtraBase = -16;
constexpr std::int32_t kText = 0;
constexpr std::int32_t kFaults = 1;
constexpr std::int32_t kPieces = 2;
constexpr std::int32_t kRegion = 3;
// The value of a text that is not kept, until it is written.
constexpr std::int32_t kNotKept = -1;

// The engine's own words come again and again (kinds, rules, genders, the places of the
// tables), and so do the pieces of verdicts: each is sent to JavaScript once and named by its
// number after that, so that it is neither written as UTF-16 nor decoded nor allocated again.
// A word is known by where it lies and its size, and its bytes are compared every time, since a
// text in a buffer lies where other ones lay before; such a place is not kept again. A piece of a
// verdict lies in the verdict's buffer and is known by its bytes alone.
class KeptTexts {
 public:
  // Whether the `size` bytes at `a` and `b` are the same, compared eight at a time.
  static bool SameBytes(const char* a, const char* b, std::size_t size) {
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
      std::uint64_t x = 0;
      std::uint64_t y = 0;
      std::memcpy(&x, a + i, 8);
      std::memcpy(&y, b + i, 8);
      if (x != y) return false;
    }
    for (; i < size; ++i) {
      if (a[i] != b[i]) return false;
    }
    return true;
  }

  static constexpr std::size_t kMaxWord = 64;
  static constexpr std::size_t kMaxPiece = 160;
  static constexpr std::int32_t kMaxKept = 6144;

  // The number of `text` if it was kept before; else -1, and `kept_as` is the number it is
  // kept under from now on, or -1 when it may not be kept. `stored` is then where the table holds
  // the text's bytes.
  std::int32_t FindWord(std::string_view text, std::int32_t& kept_as, const char*& stored) {
    kept_as = -1;
    if (text.size() > kMaxWord) return -1;
    if (!words_) words_ = std::make_unique<Word[]>(kWordSlots);  // on first use, not at start-up
    const auto key = reinterpret_cast<std::uintptr_t>(text.data());
    std::size_t slot = (key * 2654435761U ^ text.size()) & (kWordSlots - 1);
    for (std::size_t probe = 0; probe < kProbes; ++probe, slot = (slot + 1) & (kWordSlots - 1)) {
      Word& entry = words_[slot];
      if (entry.data == nullptr) {
        if (count_ >= kMaxKept) return -1;
        entry.data = text.data();
        entry.size = static_cast<std::uint32_t>(text.size());
        entry.number = count_++;
        std::copy(text.begin(), text.end(), entry.bytes);
        kept_as = entry.number;
        stored = entry.bytes;
        return -1;
      }
      if (entry.data != text.data() || entry.size != text.size()) continue;
      if (entry.number < 0) return -1;
      if (SameBytes(text.data(), entry.bytes, text.size())) {
        stored = entry.bytes;
        return entry.number;
      }
      entry.number = -1;  // a buffer: its texts change
      return -1;
    }
    return -1;
  }

  // The same for a piece, known by its bytes. A piece is kept the second time it comes, so that
  // pieces that do not recur (those with a birth date) do not take the numbers.
  std::int32_t FindPiece(std::string_view text, std::int32_t& kept_as, const char*& stored) {
    kept_as = -1;
    if (text.size() > kMaxPiece) return -1;
    if (!pieces_) pieces_ = std::make_unique<Piece[]>(kPieceSlots);
    const std::uint32_t hash = HashOf(text);
    std::size_t slot = hash & (kPieceSlots - 1);
    for (std::size_t probe = 0; probe < kProbes; ++probe, slot = (slot + 1) & (kPieceSlots - 1)) {
      Piece& entry = pieces_[slot];
      if (entry.size == 0) {
        entry.hash = hash;
        entry.size = static_cast<std::uint32_t>(text.size());
        std::copy(text.begin(), text.end(), entry.bytes);
        ++pieces_used_;
        return -1;
      }
      if (entry.hash == hash && entry.size == text.size() &&
          SameBytes(text.data(), entry.bytes, text.size())) {
        if (entry.number < 0 && count_ < kMaxKept) kept_as = entry.number = count_++;
        stored = entry.bytes;
        return kept_as >= 0 ? -1 : entry.number;
      }
    }
    return -1;
  }

  // FindWord or FindPiece, first asking the last two texts found through the same `recent` slot
  // (one for each field, and for the pieces of a verdict), which are most often the ones asked
  // again (a gender, a kind). A recent text is compared with the table's copy of its bytes, which
  // stays until the tables are renewed.
  std::int32_t Find(std::string_view text, bool piece, std::size_t recent, std::int32_t& kept_as) {
    Recent* const pair = recent_[recent].data();
    for (std::size_t i = 0; i < 2; ++i) {
      const Recent& last = pair[i];
      if (last.number >= 0 && last.size == text.size() && (piece || last.data == text.data()) &&
          SameBytes(text.data(), last.bytes, text.size())) {
        kept_as = -1;
        return last.number;
      }
    }
    const char* stored = nullptr;
    const std::int32_t number =
        piece ? FindPiece(text, kept_as, stored) : FindWord(text, kept_as, stored);
    const std::int32_t known = number >= 0 ? number : kept_as;
    if (known >= 0) {
      pair[1] = pair[0];
      pair[0] = {text.data(), static_cast<std::uint32_t>(text.size()), known, stored};
    }
    return number;
  }

  // The number of `recent` slots.
  static constexpr std::size_t kRecentSlots = kKeyCount + 2;

  // Forgets every text once most numbers are taken, so that texts of later calls can be kept;
  // true when it did, which JavaScript must do too. Called between calls only.
  bool RenewWhenFull() {
    if (count_ < kMaxKept * 3 / 4 && pieces_used_ < kPieceSlots / 2) return false;
    words_.reset();
    pieces_.reset();
    for (auto& pair : recent_) pair[0].number = pair[1].number = -1;
    count_ = 0;
    pieces_used_ = 0;
    return true;
  }

 private:
  static constexpr std::size_t kWordSlots = 1 << 12;
  static constexpr std::size_t kPieceSlots = 1 << 10;
  static constexpr std::size_t kProbes = 8;

  struct Word {
    const char* data = nullptr;
    std::uint32_t size = 0;
    std::int32_t number = -1;
    char bytes[kMaxWord];
  };
  struct Piece {
    std::uint32_t hash = 0;
    std::uint32_t size = 0;  // 0 for a free slot
    std::int32_t number = -1;
    char bytes[kMaxPiece];
  };

  // A hash of every byte, eight at a time: the pieces of a verdict differ from each other in a
  // character or two anywhere (an expected check character, a birthplace, a gender), so a hash of
  // only some of their bytes would give many of them one slot, and those past the probes would
  // never be kept.
  static std::uint32_t HashOf(std::string_view text) {
    // Each step folds the product's high half into its low one, whose bits would otherwise
    // depend on the low bytes of each word only; the end mixes as MurmurHash3's finaliser does.
    const auto step = [](std::uint64_t hash, std::uint64_t word) {
      hash = (hash ^ word) * 0xFF51AFD7ED558CCDULL;
      return hash ^ hash >> 32;
    };
    std::uint64_t hash = text.size() * 0x9E3779B97F4A7C15ULL;
    std::size_t at = 0;
    for (; at + 8 <= text.size(); at += 8) {
      std::uint64_t word = 0;
      std::memcpy(&word, text.data() + at, 8);
      hash = step(hash, word);
    }
    if (at < text.size()) {
      std::uint64_t word = 0;
      std::memcpy(&word, text.data() + at, text.size() - at);
      hash = step(hash, word);
    }
    hash = (hash ^ hash >> 33) * 0xC4CEB9FE1A85EC53ULL;
    return static_cast<std::uint32_t>(hash ^ hash >> 33);
  }

  struct Recent {
    const char* data = nullptr;
    std::uint32_t size = 0;
    std::int32_t number = -1;
    const char* bytes = nullptr;  // in the table of words or of pieces
  };

  std::unique_ptr<Word[]> words_;
  std::unique_ptr<Piece[]> pieces_;
  std::array<std::array<Recent, 2>, kRecentSlots> recent_{};
  std::int32_t count_ = 0;
  std::size_t pieces_used_ = 0;
};

// A growable array that does not clear what it gains: the areas are written in full before they
// are read.
template <typename T>
class Area {
 public:
  T* data() { return data_.get(); }
  std::size_t size() const { return size_; }
  void clear() { size_ = 0; }

  // Room for `count` more elements after the first size(); returns where they start. Doubled
  // while small; room for a long text is just what it needs, and an area that holds nothing is let
  // go before the new one is taken, 32-bit memory being finite.
  T* Reserve(std::size_t count) {
    if (size_ + count > capacity_) {
      constexpr std::size_t kDoubledUpTo = std::size_t{1} << 24;
      const std::size_t capacity =
          size_ + count > kDoubledUpTo ? size_ + count : std::max(2 * capacity_, size_ + count);
      if (size_ == 0) {
        data_.reset();
        capacity_ = 0;
      }
      std::unique_ptr<T[]> grown(new T[capacity]);  // left uninitialised
      std::copy(data_.get(), data_.get() + size_, grown.get());
      data_ = std::move(grown);
      capacity_ = capacity;
    }
    return data_.get() + size_;
  }

  // Ends the array at `end`, inside the room reserved last.
  void EndAt(const T* end) { size_ = static_cast<std::size_t>(end - data_.get()); }

 private:
  std::unique_ptr<T[]> data_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

// Where quenlor_check left its results, as JavaScript reads them from memory: the records, the
// extra area, the UTF-16 text area and its size in code units, whether the kept texts were
// forgotten before this call, and the kept area and its size in integers.
struct Written {
  const std::int32_t* records;
  const std::int32_t* extra;
  const char16_t* text;
  std::uint32_t text_size;
  std::int32_t renewed;
  const std::int32_t* kept;
  std::uint32_t kept_size;
};

// The columns of quenlor_columns, one element a text (Columns in core.js reads them in this
// order).
struct ColumnAreas {
  std::vector<std::int8_t> kind;         // the number of the kind in the registry, -1 for none
  std::vector<std::int8_t> valid;        // 1, 0, or -1 for the empty text (neither)
  std::vector<std::int8_t> gender;       // the number of the gender, -1 for none
  std::vector<std::int32_t> birth_date;  // yyyymmdd, 0 for none
  std::vector<std::int8_t> fault;        // the first fault's code, -1 for none
  std::vector<std::uint8_t> from;        // its first and last positions, 0 for none
  std::vector<std::uint8_t> to;
  std::vector<std::int32_t> region;  // the mainland region code, -1 for none
  const void* pointers[8] = {};

  void Resize(std::size_t count) {
    if (kind.size() >= count) return;
    count = std::max<std::size_t>(count, 64);
    kind.resize(count);
    valid.resize(count);
    gender.resize(count);
    birth_date.resize(count);
    fault.resize(count);
    from.resize(count);
    to.resize(count);
    region.resize(count);
    const void* const all[8] = {kind.data(),  valid.data(), gender.data(), birth_date.data(),
                                fault.data(), from.data(),  to.data(),     region.data()};
    std::copy(std::begin(all), std::end(all), pointers);
  }
};

struct Areas {
  Written written{};
  std::vector<char> input;
  std::vector<std::uint32_t> lengths;
  std::vector<std::uint8_t> valid;
  Area<char16_t> text;
  Area<std::int32_t> records;
  Area<std::int32_t> extra;
  std::vector<std::int32_t> newly_kept;
  ColumnAreas columns;
  std::vector<char> numbers;
  std::vector<char> verdict;
  char compacted[quenlor::kLongestCompacted];
  std::vector<std::u16string> key_names = KeyNames();
  KeptTexts kept;

  static std::vector<std::u16string> KeyNames() {
    std::vector<std::u16string> names;
    for (std::size_t i = 0; i < quenlor::kFieldCount; ++i) {
      const std::string_view name = quenlor::FieldName(static_cast<quenlor::Field>(i));
      names.emplace_back(name.begin(), name.end());
    }
    names.emplace_back(u"number");
    return names;
  }
};

Areas& areas() {
  static Areas instance;
  return instance;
}

// Writes `utf8` at `out` as UTF-16 and returns the end: a byte that is not UTF-8 (only typed
// text can hold one; the engine's texts are well formed) is one U+FFFD.
char16_t* WriteUtf16(std::string_view utf8, bool typed, char16_t* out) {
  const char* p = utf8.data();
  const char* const end = p + utf8.size();
  while (p != end) {
    const auto lead = static_cast<unsigned char>(*p);
    if (lead < 0x80) {
      *out++ = lead;
      ++p;
      continue;
    }
    const std::size_t length =
        typed          ? quenlor::Utf8SequenceLength({p, static_cast<std::size_t>(end - p)})
        : lead >= 0xF0 ? 4
        : lead >= 0xE0 ? 3
                       : 2;
    if (length == 0) {
      *out++ = u'\uFFFD';
      ++p;
      continue;
    }
    const char32_t code_point = quenlor::Utf8CodePoint({p, length}, length);
    if (code_point < 0x10000) {
      *out++ = static_cast<char16_t>(code_point);
    } else {
      // Beyond the Basic Multilingual Plane: a surrogate pair.
      *out++ = static_cast<char16_t>(0xD800 + ((code_point - 0x10000) >> 10));
      *out++ = static_cast<char16_t>(0xDC00 + (code_point & 0x3FF));
    }
    p += length;
  }
  return out;
}

// Writes the fields of one result into its record, with what does not fit in a value in the
// extra and text areas. Room is reserved once for a result: each byte of UTF-8 is at most one
// code unit (a byte that is not UTF-8 is one U+FFFD), and the extra area takes at most a few
// integers a field and a piece.
class RecordWriter {
 public:
  RecordWriter(Areas& areas, std::size_t text_size, std::uint32_t left_out)
      : areas_(areas), left_out_(left_out) {
    text_ = areas_.text.Reserve(text_size);
    text_base_ = areas_.text.data();
    record_ = areas_.records.Reserve(kRecordSize);
    extra_ = areas_.extra.Reserve(kMaxExtra);
    extra_base_ = areas_.extra.data();
  }

  ~RecordWriter() {
    record_[0] = static_cast<std::int32_t>(fields_);
    areas_.text.EndAt(text_);
    areas_.records.EndAt(record_ + kRecordSize);
    areas_.extra.EndAt(extra_);
  }

  RecordWriter(const RecordWriter&) = delete;
  RecordWriter& operator=(const RecordWriter&) = delete;

  // The number judged, when the verdict and the upgraded number may name it by kJudged: ASCII
  // that JavaScript has as it is.
  void SetJudged(std::string_view judged) { judged_ = judged; }
  void SetJudgement(const quenlor::Judgement* judgement) { judgement_ = judgement; }

  bool Wanted(std::int32_t key) const {
    return (left_out_ >> static_cast<unsigned>(key) & 1U) == 0;
  }

  void Text(std::int32_t key, std::string_view utf8, quenlor::TextSource source) {
    if (!Wanted(key)) return;
    if (key == static_cast<std::int32_t>(quenlor::Field::kInput)) {
      Set(key, kJudged);  // JavaScript has the input, which it never asks for
    } else if (key == static_cast<std::int32_t>(quenlor::Field::kVerdict)) {
      Verdict(key, utf8, source);
    } else if (key == static_cast<std::int32_t>(quenlor::Field::kUpgraded) && Upgradable(utf8)) {
      Set(key, UpgradedValue(utf8));
    } else if (source == quenlor::TextSource::kOwn) {
      Set(key, Own(key, utf8));
    } else {
      Set(key, Fresh(utf8, source == quenlor::TextSource::kTyped));
    }
  }

  void Text(quenlor::Field field, std::string_view utf8, quenlor::TextSource source) {
    Text(static_cast<std::int32_t>(field), utf8, source);
  }

  // The unsupported-number sentence of a long text (a text that is no number), worded into the
  // text area a piece at a time, so that no copy of it as long as the text is ever held in UTF-8.
  void LongVerdict(quenlor::Field field, std::string_view text, quenlor::Language language) {
    const auto key = static_cast<std::int32_t>(field);
    if (!Wanted(key)) return;
    constexpr std::size_t kPiece = 1 << 13;
    const quenlor::UnsupportedPieces pieces = quenlor::UnsupportedSentencePieces(language);
    const std::int32_t at = Extra();
    *extra_++ = kText;
    *extra_++ = static_cast<std::int32_t>(text_ - text_base_);
    text_ = WriteUtf16(pieces.opening, false, text_);
    char echo[quenlor::MaxEchoSize(kPiece)];
    while (!text.empty()) {
      std::string_view piece = text.substr(0, kPiece);
      // A character that the piece cuts is echoed whole with the next.
      if (piece.size() < text.size()) piece = piece.substr(0, quenlor::Utf8CompletePrefix(piece));
      const char* const end = quenlor::WriteEcho(piece, echo);
      text_ = WriteUtf16({echo, static_cast<std::size_t>(end - echo)}, false, text_);
      text.remove_prefix(piece.size());
    }
    text_ = WriteUtf16(pieces.end, false, text_);
    *extra_++ = static_cast<std::int32_t>(text_ - text_base_);
    Set(key, at);
  }

  // A text that is the input as JavaScript has it: the number of a long text, never compacted.
  void AsInput(std::int32_t key) {
    if (Wanted(key)) Set(key, kJudged);
  }

  void Bool(quenlor::Field field, bool value) { Value(field, value ? kTrue : kFalse); }

  void Null(quenlor::Field field) { Value(field, kNull); }

  void Date(quenlor::Field field, const quenlor::BirthDate& date) {
    Value(field, kDateBase + date.year * 10000 + date.month * 100 + date.day);
  }

  // The length fault of a text checked as one kind: its code, the kind's lengths (5 bits each)
  // and the text's (14 bits, 16383 for a longer one).
  static std::int32_t TypedLengthFault(const quenlor::Judgement& judgement) {
    const std::array<std::uint8_t, 2>& lengths = quenlor::KindOf(*judgement.kind).lengths;
    const std::uint32_t has = std::min<std::uint32_t>(judgement.typed_length, 16383);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(quenlor::FaultCode::kLength) |
                                     std::uint32_t{lengths[0]} << 8 |
                                     std::uint32_t{lengths[1]} << 13 | has << 18);
  }

  void Region(quenlor::Field field, int region_code, std::uint16_t place) {
    if (!Wanted(static_cast<std::int32_t>(field))) return;
    const quenlor::RegionFacts region = quenlor::ChinaRegionFacts(place);
    const std::int32_t at = Extra();
    *extra_++ = kRegion;
    *extra_++ = static_cast<std::int32_t>(region.status);
    *extra_++ = region.from;
    *extra_++ = region.until;
    *extra_++ = region_code;
    *extra_++ = static_cast<std::int32_t>(region.successors.size());
    for (const std::int32_t successor : region.successors) *extra_++ = successor;
    Set(static_cast<std::int32_t>(field), at);
  }

  void Faults(quenlor::Field field, std::span<const quenlor::Fault> faults) {
    if (!Wanted(static_cast<std::int32_t>(field))) return;
    const std::int32_t at = Extra();
    *extra_++ = kFaults;
    *extra_++ = static_cast<std::int32_t>(faults.size());
    for (const quenlor::Fault& fault : faults) {
      if (fault.code == quenlor::FaultCode::kLength && judgement_ != nullptr && judgement_->kind) {
        *extra_++ = TypedLengthFault(*judgement_);
        continue;
      }
      *extra_++ = static_cast<std::int32_t>(
          static_cast<std::uint32_t>(fault.code) | static_cast<std::uint32_t>(fault.from) << 8 |
          static_cast<std::uint32_t>(fault.to) << 16 |
          static_cast<std::uint32_t>(static_cast<unsigned char>(fault.expected)) << 24);
    }
    Set(static_cast<std::int32_t>(field), at);
  }

 private:
  // The most integers the extra area takes for one result: a text's three for each field, the
  // faults, the verdict's pieces and the region.
  static constexpr std::size_t kMaxExtra =
      3 * kKeyCount + 2 + quenlor::kMaxFaults + 2 + 3 + 6 + quenlor::kMaxRegionSuccessors;
  // The kept texts' recent slots of the verdict's pieces, after the fields'.
  static constexpr std::size_t kBeforeNumber = kKeyCount;
  static constexpr std::size_t kAfterNumber = kKeyCount + 1;
  static_assert(kAfterNumber < KeptTexts::kRecentSlots);

  void Value(quenlor::Field field, std::int32_t value) {
    if (Wanted(static_cast<std::int32_t>(field))) Set(static_cast<std::int32_t>(field), value);
  }

  void Set(std::int32_t key, std::int32_t value) {
    fields_ |= 1U << static_cast<unsigned>(key);
    record_[1 + key] = value;
  }

  // The value that names where the extra area is now.
  std::int32_t Extra() const {
    return kExtraBase - static_cast<std::int32_t>(extra_ - extra_base_);
  }

  // The text in the text area: its value.
  std::int32_t Fresh(std::string_view utf8, bool typed) {
    const std::int32_t at = Extra();
    *extra_++ = kText;
    *extra_++ = static_cast<std::int32_t>(text_ - text_base_);
    text_ = WriteUtf16(utf8, typed, text_);
    *extra_++ = static_cast<std::int32_t>(text_ - text_base_);
    return at;
  }

  // One of the engine's words, or a piece of a verdict, found through the slot `recent`: its
  // number if it is kept (from now on, if it may be), else kNotKept.
  std::int32_t Kept(std::string_view utf8, bool piece, std::size_t recent) {
    if (utf8.size() == 1 && static_cast<unsigned char>(utf8[0]) < 0x80) {
      return kCharBase + static_cast<unsigned char>(utf8[0]);
    }
    std::int32_t kept_as = -1;
    const std::int32_t number = areas_.kept.Find(utf8, piece, recent, kept_as);
    if (number >= 0) return number;
    if (kept_as < 0) return kNotKept;
    std::vector<std::int32_t>& kept = areas_.newly_kept;
    kept.push_back(kept_as);
    kept.push_back(static_cast<std::int32_t>(text_ - text_base_));
    text_ = WriteUtf16(utf8, false, text_);
    kept.push_back(static_cast<std::int32_t>(text_ - text_base_));
    return kept_as;
  }

  std::int32_t Own(std::int32_t key, std::string_view utf8) {
    const std::int32_t value = Kept(utf8, /*piece=*/false, static_cast<std::size_t>(key));
    return value != kNotKept ? value : Fresh(utf8, false);
  }

  bool Upgradable(std::string_view upgraded) const {
    return judged_.size() == 15 && upgraded.size() == 18 &&
           upgraded.substr(0, 6) == judged_.substr(0, 6) &&
           upgraded.substr(8, 9) == judged_.substr(6, 9) && upgraded[6] >= '0' &&
           upgraded[6] <= '9' && upgraded[7] >= '0' && upgraded[7] <= '9';
  }

  // The verdict as pieces when the number judged stands at its start or after its first
  // character (the corner bracket), as the verdicts of numbers word it: what comes before and after
  // the number, when both are kept; else the verdict kept whole, or as one text. The verdict of a
  // valid number with a birth date, which it words, is one text at once: it hardly ever recurs.
  void Verdict(std::int32_t key, std::string_view verdict, quenlor::TextSource source) {
    const bool recurs =
        judgement_ != nullptr && judgement_->kind && !(judgement_->valid && judgement_->birth_date);
    // A verdict that holds the number is not kept whole: it would not recur.
    bool numbered = false;
    if (recurs && !judged_.empty()) {
      for (const std::size_t at : {std::size_t{0}, std::size_t{3}}) {
        if (verdict.size() < at + judged_.size() || verdict.substr(at, judged_.size()) != judged_) {
          continue;
        }
        numbered = true;
        const std::int32_t before =
            at == 0 ? kNotKept : Kept(verdict.substr(0, at), true, kBeforeNumber);
        const std::int32_t after = Kept(verdict.substr(at + judged_.size()), true, kAfterNumber);
        if ((at != 0 && before == kNotKept) || after == kNotKept) break;
        const std::int32_t extra = Extra();
        *extra_++ = kPieces;
        *extra_++ = at == 0 ? 2 : 3;
        if (at != 0) *extra_++ = before;
        *extra_++ = kJudged;
        *extra_++ = after;
        Set(key, extra);
        return;
      }
    }
    if (recurs && !numbered && source == quenlor::TextSource::kOwn) {
      if (const std::int32_t kept = Kept(verdict, true, kAfterNumber); kept != kNotKept) {
        Set(key, kept);
        return;
      }
    }
    Set(key, Fresh(verdict, source != quenlor::TextSource::kOwn));
  }

  static std::int32_t UpgradedValue(std::string_view upgraded) {
    return kUpgradedBase + 256 * ((upgraded[6] - '0') * 10 + (upgraded[7] - '0')) +
           static_cast<unsigned char>(upgraded[17]);
  }

  Areas& areas_;
  std::uint32_t left_out_;
  const char16_t* text_base_ = nullptr;
  char16_t* text_ = nullptr;
  std::int32_t* record_ = nullptr;
  const std::int32_t* extra_base_ = nullptr;
  std::int32_t* extra_ = nullptr;
  std::uint32_t fields_ = 0;
  std::string_view judged_;
  const quenlor::Judgement* judgement_ = nullptr;
};

// A text this long is no number (Judge refuses any text longer than 4 × kLongestNumber bytes) and
// its verdict echoes it: worded into the text area in pieces (RecordWriter::LongVerdict), its room
// counted in UTF-16 units rather than bytes, so that a text of Chinese characters near the longest
// string JavaScript holds does not ask for three times the memory it needs.
constexpr std::size_t kLongText = std::size_t{1} << 16;

// The UTF-16 length of `utf8`, which is well-formed UTF-8 (TextEncoder wrote it), as WriteUtf16
// writes it: one unit a character, two beyond the Basic Multilingual Plane.
std::size_t Utf16Length(std::string_view utf8) {
  std::size_t units = 0;
  for (const char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    units +=
        static_cast<std::size_t>((byte & 0xC0) != 0x80) + static_cast<std::size_t>(byte >= 0xF0);
  }
  return units;
}

// How the texts of a call are judged and worded.
struct Settings {
  Judging judging;
  Language language;
  bool compact;
  // Judged against today, whose date is not read yet (ReadClockFor).
  bool clock = false;
};

// What is judged of `text`: the text itself or, with compacting, its compact form in the areas.
std::string_view Judged(std::string_view text, const Settings& settings) {
  if (!settings.compact || text.size() > quenlor::kLongestCompacted) return text;
  char* const compacted = areas().compacted;
  return {compacted,
          static_cast<std::size_t>(quenlor::WriteCompactNumber(text, compacted) - compacted)};
}

// A long text's record: no number, so not compacted whatever the settings (its number is the
// input, which JavaScript has: a second copy of a text near the longest would not fit in one area
// of 32-bit memory), and its verdict the unsupported-number sentence, worded as it goes.
[[gnu::noinline]] void CheckLong(std::string_view text, const Settings& settings,
                                 std::uint32_t left_out) {
  quenlor::Judgement judgement;
  quenlor::Judge(text, settings.judging, judgement);
  RecordWriter record(areas(), Utf16Length(text) + 2 * quenlor::kMaxUnsupportedFixedSize + 256,
                      left_out);
  record.SetJudgement(&judgement);
  struct LongVerdict {};
  struct Fields {
    void Text(quenlor::Field field, std::string_view utf8, quenlor::TextSource source) {
      record.Text(field, utf8, source);
      if (field == quenlor::Field::kInput && compact) record.AsInput(kNumberKey);
    }
    void Text(quenlor::Field field, LongVerdict /*verdict*/, quenlor::TextSource /*source*/) {
      record.LongVerdict(field, text, language);
    }
    void Bool(quenlor::Field field, bool value) { record.Bool(field, value); }
    void Null(quenlor::Field field) { record.Null(field); }
    void Date(quenlor::Field field, const quenlor::BirthDate& date) { record.Date(field, date); }
    // A long text is no number: it has no region.
    void Region(quenlor::Field /*field*/, int /*region_code*/, std::uint16_t /*place*/) {}
    void Faults(quenlor::Field field, std::span<const quenlor::Fault> faults) {
      record.Faults(field, faults);
    }
    RecordWriter& record;
    std::string_view text;
    quenlor::Language language;
    bool compact;
  } fields{record, text, settings.language, settings.compact};
  quenlor::VisitFields(text, LongVerdict{}, judgement, settings.language, fields);
}

// One text's record. A function of its own, called for each text, so that the browser's engine
// finds it hot and compiles it with its optimising tier early: a loop inside one long call would
// run in the baseline tier until the next call.
[[gnu::noinline]] void CheckOne(std::string_view text, const Settings& settings,
                                std::uint32_t left_out) {
  Areas& a = areas();
  const std::string_view number = Judged(text, settings);
  if (number.size() >= kLongText) {
    CheckLong(text, settings, left_out);
    return;
  }
  const bool worded = (left_out >> static_cast<unsigned>(quenlor::Field::kVerdict) & 1U) == 0;
  quenlor::Judgement judgement;
  std::string_view verdict;
  if (worded) {
    const std::size_t room = quenlor::MaxVerdictSize(number.size());
    if (a.verdict.size() < room) a.verdict.resize(room);
    const quenlor::WrittenVerdict written =
        quenlor::WriteVerdict(number, settings.judging, a.verdict.data(), settings.language);
    judgement = written.judgement;
    verdict = {a.verdict.data(), static_cast<std::size_t>(written.end - a.verdict.data())};
  } else {
    judgement = quenlor::Judge(number, settings.judging);
  }
  // The texts besides the number and the verdict are short words and numbers, and a birthplace
  // of at most a unit a byte of its name.
  const bool number_wanted =
      settings.compact && (left_out >> static_cast<unsigned>(kNumberKey) & 1U) == 0;
  RecordWriter record(
      a, (number_wanted ? number.size() : 0) + verdict.size() + 256 + quenlor::kMaxRegionNameSize,
      left_out);
  record.SetJudgement(&judgement);
  // The number judged as JavaScript has it: the input, or the compacted number it is given.
  if ((worded || judgement.upgraded) && judgement.kind && judgement.number_text() == number &&
      (!settings.compact || number_wanted) && std::all_of(number.begin(), number.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x80;
      })) {
    record.SetJudged(number);
  }
  // The compacted number comes after the input, as in the command line's JSON lines.
  struct Fields {
    void Text(quenlor::Field field, std::string_view utf8, quenlor::TextSource source) {
      record.Text(field, utf8, source);
      if (field == quenlor::Field::kInput && compact) {
        record.Text(kNumberKey, number, quenlor::TextSource::kTyped);
      }
    }
    void Bool(quenlor::Field field, bool value) { record.Bool(field, value); }
    void Null(quenlor::Field field) { record.Null(field); }
    void Date(quenlor::Field field, const quenlor::BirthDate& date) { record.Date(field, date); }
    void Region(quenlor::Field field, int region_code, std::uint16_t place) {
      record.Region(field, region_code, place);
    }
    void Faults(quenlor::Field field, std::span<const quenlor::Fault> faults) {
      record.Faults(field, faults);
    }
    RecordWriter& record;
    std::string_view number;
    bool compact;
  } fields{record, number, settings.compact};
  quenlor::VisitFields(text, verdict, judgement, settings.language, fields);
}

// One text's columns, at `i`.
[[gnu::noinline]] void ColumnsOne(std::string_view text, const Settings& settings,
                                  std::uint32_t i) {
  ColumnAreas& c = areas().columns;
  const quenlor::Judgement judgement = quenlor::Judge(Judged(text, settings), settings.judging);
  const bool valid = judgement.valid;
  c.kind[i] = judgement.kind ? static_cast<std::int8_t>(*judgement.kind) : -1;
  c.valid[i] = valid ? 1 : !judgement.kind && judgement.fault_count == 0 ? -1 : 0;
  c.gender[i] = valid && judgement.gender ? static_cast<std::int8_t>(*judgement.gender) : -1;
  c.birth_date[i] = valid && judgement.birth_date
                        ? judgement.birth_date->year * 10000 + judgement.birth_date->month * 100 +
                              judgement.birth_date->day
                        : 0;
  const bool faulty = judgement.fault_count > 0;
  c.fault[i] = faulty ? static_cast<std::int8_t>(judgement.fault_list[0].code) : -1;
  c.from[i] = faulty ? judgement.fault_list[0].from : 0;
  c.to[i] = faulty ? judgement.fault_list[0].to : 0;
  c.region[i] = valid && judgement.region_code >= 0 ? judgement.region_code : -1;
}

// Whether one text is valid; a function of its own for the same reason as CheckOne.
[[gnu::noinline]] bool ValidOne(std::string_view text, const Settings& settings) {
  return quenlor::Judge(Judged(text, settings), settings.judging).valid;
}

// Calls `judge` with each of the `count` texts of the input area's first `size` bytes, whose
// lengths in bytes are in the lengths area, and its position.
template <typename Judge>
void ForEachText(std::uint32_t count, std::uint32_t size, Judge judge) {
  Areas& a = areas();
  const std::string_view input(a.input.data(), std::min<std::size_t>(size, a.input.size()));
  std::size_t at = 0;
  for (std::uint32_t i = 0; i < std::min<std::size_t>(count, a.lengths.size()); ++i) {
    const std::string_view rest = input.substr(std::min(at, input.size()));
    const std::size_t bytes = std::min<std::size_t>(a.lengths[i], rest.size());
    judge(rest.substr(0, bytes), i);
    at += bytes;
  }
}

// `current`: bit 0 the rules (1 today's), the bits above it the kind a text is checked as, as its
// number in quenlor::Kinds() plus one (0: the length chooses).
Judging JudgingOf(std::int32_t today, std::int32_t current) {
  Judging judging{quenlor::TodayOf(today),
                  (current & 1) != 0 ? quenlor::Rules::kCurrent : quenlor::Rules::kClassic};
  const auto kind = static_cast<std::size_t>(current >> 1);
  if (kind > 0 && kind <= quenlor::Kinds().size()) judging.kind = quenlor::Kinds()[kind - 1].kind;
  return judging;
}

// The day `today` (yyyymmdd), or for kToday today's, read when a text needs it; `language`
// numbers the languages of quenlor::kLanguages, as quenlor_list(2) names them.
constexpr std::int32_t kToday = -1;

Settings SettingsOf(std::int32_t today, std::int32_t current, std::int32_t language,
                    std::int32_t compact) {
  const std::size_t index = static_cast<std::size_t>(language) < quenlor::kLanguages.size()
                                ? static_cast<std::size_t>(language)
                                : 0;
  return {JudgingOf(today == kToday ? 0 : today, current), quenlor::kLanguages[index], compact != 0,
          today == kToday};
}

// Whether a kind that takes the number `text` may read the day when it judges it: a kind with a
// birth date, whose remarks and centuries count from the day; a kind whose claim on the number
// reads it; and, to be safe, a kind that Make does not make, whose registry row says nothing of
// what it carries.
bool ReadsToday(const quenlor::KindInfo& kind, std::string_view text) {
  if (kind.has_birth_date || !kind.makes) return true;
  return kind.claims != nullptr &&
         (kind.claim_reads_today == nullptr || kind.claim_reads_today(text));
}

// Whether judging `text` may read the day: when a kind that takes a number of its length by the
// rules reads it (ReadsToday); and for a text compacted first, checked as one kind, or not ASCII
// (whose length in code-page-950 bytes is not its size), which are not told apart.
bool MayReadToday(std::string_view text, const Settings& settings) {
  if (settings.compact || settings.judging.kind) return true;
  if (text.empty() || text.size() > quenlor::kLongestNumber) return false;
  if (!std::all_of(text.begin(), text.end(),
                   [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    return true;
  }
  return std::any_of(quenlor::Kinds().begin(), quenlor::Kinds().end(), [&](const auto& kind) {
    const bool known =
        !kind.current_rules_only || settings.judging.rules == quenlor::Rules::kCurrent;
    return known && (kind.lengths[0] == text.size() || kind.lengths[1] == text.size()) &&
           ReadsToday(kind, text);
  });
}

// Reads today's date for the settings of a call judged against today, when `text` may need it and
// it was not read before in the call: so that a call whose texts never read the day never asks
// for the clock, and every text of one call is judged against the same day.
void ReadClockFor(std::string_view text, Settings& settings) {
  if (settings.clock && MayReadToday(text, settings)) {
    settings.judging.today = quenlor::TodayOf(QuenlorToday());
    settings.clock = false;
  }
}

}  // namespace

extern "C" {

// Room for `size` bytes of input; where JavaScript writes the texts. The area only grows, so
// that JavaScript may keep its address until it asks for more room.
char* quenlor_input(std::uint32_t size) {
  std::vector<char>& input = areas().input;
  if (input.size() < size) {
    // What the area held is written again, so the old area is let go before the new is taken.
    std::vector<char>().swap(input);
    input.resize(size);
  }
  return input.data();
}

// The language of the tag in the input area's first `size` bytes, read as the engine reads BCP 47
// tags (en-US, zh-TW), as its number in quenlor::kLanguages (quenlor_list(2)), or -1.
std::int32_t quenlor_language(std::uint32_t size) {
  const std::vector<char>& input = areas().input;
  if (size > input.size()) return -1;
  const std::optional<Language> language =
      quenlor::LanguageOfTag(std::string_view(input.data(), size));
  if (!language) return -1;
  for (std::size_t i = 0; i < quenlor::kLanguages.size(); ++i) {
    if (quenlor::kLanguages[i] == *language) return static_cast<std::int32_t>(i);
  }
  return -1;
}

// Room for `count` lengths; where JavaScript writes each text's length in bytes.
// Only grows, as the input area does.
std::uint32_t* quenlor_lengths(std::uint32_t count) {
  std::vector<std::uint32_t>& lengths = areas().lengths;
  if (lengths.size() < count) lengths.resize(count);
  return lengths.data();
}

// Checks the `count` texts of the input area's first `size` bytes against the day `today`
// (yyyymmdd, or kToday for today's, asked for when a text needs it: ReadClockFor) by the classic
// rules (`current` 0) or today's (1), each compacted first if `compact` is 1, with verdicts in the
// language numbered `language` (quenlor_list(2)), and writes one record each, without the keys
// whose bits `left_out` sets (bit i for key i). Returns where it wrote them.
const Written* quenlor_check(std::uint32_t count, std::uint32_t size, std::int32_t today,
                             std::int32_t current, std::uint32_t left_out, std::int32_t language,
                             std::int32_t compact) {
  Areas& a = areas();
  a.records.clear();
  a.extra.clear();
  a.text.clear();
  a.newly_kept.clear();
  const bool renewed = a.kept.RenewWhenFull();
  Settings settings = SettingsOf(today, current, language, compact);
  ForEachText(count, size, [&](std::string_view text, std::uint32_t) {
    ReadClockFor(text, settings);
    CheckOne(text, settings, left_out);
  });
  a.written = {a.records.data(),
               a.extra.data(),
               a.text.data(),
               static_cast<std::uint32_t>(a.text.size()),
               renewed ? 1 : 0,
               a.newly_kept.data(),
               static_cast<std::uint32_t>(a.newly_kept.size())};
  return &a.written;
}

// Judges the texts as quenlor_check does and writes their columns (ColumnAreas). Returns the
// eight columns' addresses, in order.
const void* const* quenlor_columns(std::uint32_t count, std::uint32_t size, std::int32_t today,
                                   std::int32_t current, std::int32_t compact) {
  ColumnAreas& c = areas().columns;
  c.Resize(count);
  Settings settings = SettingsOf(today, current, 0, compact);
  ForEachText(count, size, [&](std::string_view text, std::uint32_t i) {
    ReadClockFor(text, settings);
    ColumnsOne(text, settings, i);
  });
  return c.pointers;
}

// Whether the one text in the input area's first `size` bytes is valid.
std::int32_t quenlor_valid_one(std::uint32_t size, std::int32_t today, std::int32_t current,
                               std::int32_t compact) {
  const std::vector<char>& input = areas().input;
  const std::string_view text(input.data(), std::min<std::size_t>(size, input.size()));
  Settings settings = SettingsOf(today, current, 0, compact);
  ReadClockFor(text, settings);
  return ValidOne(text, settings) ? 1 : 0;
}

// Judges the texts as quenlor_check does and writes one byte a text to the validity area: 1
// valid, 0 not. Returns where the area starts.
const std::uint8_t* quenlor_valid(std::uint32_t count, std::uint32_t size, std::int32_t today,
                                  std::int32_t current, std::int32_t compact) {
  Areas& a = areas();
  if (a.valid.size() < count) a.valid.resize(std::max<std::size_t>(count, 1));
  Settings settings = SettingsOf(today, current, 0, compact);
  ForEachText(count, size, [&](std::string_view text, std::uint32_t i) {
    ReadClockFor(text, settings);
    a.valid[i] = ValidOne(text, settings) ? 1 : 0;
  });
  return a.valid.data();
}

// The number of keys, and the name of each in UTF-16: the fields of quenlor::Field, then
// "number".
std::uint32_t quenlor_key_count() {
  return static_cast<std::uint32_t>(kKeyCount);
}

const char16_t* quenlor_key(std::uint32_t number) {
  return areas().key_names.at(number).data();
}

std::uint32_t quenlor_key_size(std::uint32_t number) {
  return static_cast<std::uint32_t>(areas().key_names.at(number).size());
}

// The length of the input area's first `size` bytes as the engine counts a number's length: in
// bytes of its code-page-950 form.
std::uint32_t quenlor_length(std::uint32_t size) {
  const std::vector<char>& input = areas().input;
  return static_cast<std::uint32_t>(quenlor::CodePage950Length(
      std::string_view(input.data(), std::min<std::size_t>(size, input.size()))));
}

// The date number (yyyymmdd) of the ISO 8601 day in the input area's first `size` bytes, as the
// command line reads --today; 0 when it is not a day of the years 1 to 9999.
std::int32_t quenlor_day(std::uint32_t size) {
  const std::vector<char>& input = areas().input;
  return quenlor::ParseIsoDate(
             std::string_view(input.data(), std::min<std::size_t>(size, input.size())))
      .value_or(0);
}

void quenlor_seed(std::uint32_t seed) {
  quenlor::SeedRandom(seed);
}

// One of the engine's lists, as words with a blank between each two, in the numbers area: 0 the
// fault codes in the order of quenlor::FaultCode, 1 the kinds that Make makes, in the order of
// the registry (the numbers quenlor_make takes), 2 the language tags in the order of
// quenlor::kLanguages, 3 the options of a make request in the order quenlor_make reads them, 4 the
// genders in the order of quenlor::Gender, 7 every kind in the order of the registry (the numbers
// of quenlor_columns' kind column), 8 the categories of resident certificates in the order of
// quenlor::ResidentCategory, 9 the kinds the classic rules know, in the order of the registry (a
// text is checked as another only by today's). Returns the list's size in bytes.
std::uint32_t quenlor_list(std::int32_t list) {
  std::vector<char>& out = areas().numbers;
  out.clear();
  const auto add = [&](std::string_view word) {
    if (!out.empty()) out.push_back(' ');
    out.insert(out.end(), word.begin(), word.end());
  };
  if (list == 0) {
    for (const quenlor::FaultCode code : quenlor::kFaultCodes) add(quenlor::FaultCodeName(code));
  } else if (list == 1) {
    for (const quenlor::KindInfo& kind : quenlor::Kinds()) {
      if (kind.makes) add(kind.name);
    }
  } else if (list == 2) {
    for (const Language language : quenlor::kLanguages) add(quenlor::LanguageTag(language));
  } else if (list == 3) {
    for (const quenlor::MakeOption option : kRequestOptions) add(quenlor::MakeOptionName(option));
  } else if (list == 4) {
    for (const quenlor::Gender gender : {quenlor::Gender::kMale, quenlor::Gender::kFemale}) {
      add(quenlor::GenderName(gender));
    }
  } else if (list == 8) {
    for (int category = 0; category <= static_cast<int>(quenlor::ResidentCategory::kMainland);
         ++category) {
      add(quenlor::ResidentCategoryName(static_cast<quenlor::ResidentCategory>(category)));
    }
  } else if (list == 7) {
    for (const quenlor::KindInfo& kind : quenlor::Kinds()) add(kind.name);
  } else if (list == 9) {
    for (const quenlor::KindInfo& kind : quenlor::Kinds()) {
      if (!kind.current_rules_only) add(kind.name);
    }
  }
  return static_cast<std::uint32_t>(out.size());
}

// Makes `count` numbers of the kind numbered `kind` (quenlor_list(1)) as if on the day `today`
// by the classic rules (`current` 0) or today's (1), one after the other from the random source,
// as the request in the input area's first `size` bytes asks, and writes them to the numbers
// area, each followed by "\n". The request is a line for each option of quenlor_list(3), in that
// order: empty for an option not given, else "=" and its value (which may be empty, and is then
// refused as any other value the engine does not take).
// Returns the area's size; or, when no number can be made so, minus the size of the refusal
// written there instead: the option at fault, as quenlor::MakeOptionName names it, then what is
// wrong.
std::int32_t quenlor_make(std::int32_t kind, std::uint32_t count, std::int32_t today,
                          std::int32_t current, std::uint32_t size) {
  Areas& a = areas();
  std::vector<char>& out = a.numbers;
  out.clear();
  const auto refuse = [&](const quenlor::MakeRefusal& refusal,
                          std::optional<std::string_view> value) {
    const std::string_view option = quenlor::MakeOptionName(refusal.option);
    out.insert(out.end(), option.begin(), option.end());
    if (value) {
      out.insert(out.end(), {' ', '"'});
      const std::size_t start = out.size();
      out.resize(start + quenlor::MaxEchoSize(value->size()));
      char* const end = quenlor::WriteEcho(*value, out.data() + start);
      out.resize(static_cast<std::size_t>(end - out.data()));
      out.push_back('"');
    }
    out.insert(out.end(), {':', ' '});
    out.insert(out.end(), refusal.message.begin(), refusal.message.end());
    return -static_cast<std::int32_t>(out.size());
  };
  const quenlor::KindInfo* info = nullptr;
  std::int32_t index = 0;
  for (const quenlor::KindInfo& entry : quenlor::Kinds()) {
    if (entry.makes && index++ == kind) info = &entry;
  }
  if (info == nullptr) return refuse({quenlor::MakeOption::kKind, "no such kind"}, std::nullopt);
  const Judging judging = JudgingOf(today, current);
  quenlor::MakeRequest request;
  std::string_view values(a.input.data(), std::min<std::size_t>(size, a.input.size()));
  for (const quenlor::MakeOption option : kRequestOptions) {
    const std::size_t end = std::min(values.find('\n'), values.size());
    const std::string_view line = values.substr(0, end);
    values.remove_prefix(std::min(end + 1, values.size()));
    if (line.empty()) continue;
    const std::string_view value = line.substr(1);
    if (const std::optional<quenlor::MakeRefusal> refusal =
            quenlor::SetMakeOption(request, option, value)) {
      return refuse(*refusal, value);
    }
  }
  if (const std::optional<quenlor::MakeRefusal> refusal =
          quenlor::CheckMake(info->kind, judging, request)) {
    return refuse(*refusal, std::nullopt);
  }
  out.reserve(static_cast<std::size_t>(count) * (quenlor::kLongestNumber + 1));
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::string number = quenlor::MakeNumber(info->kind, judging, request);
    out.insert(out.end(), number.begin(), number.end());
    out.push_back('\n');
  }
  return static_cast<std::int32_t>(out.size());
}

const char* quenlor_numbers() {
  return areas().numbers.data();
}

}  // extern "C"
