// A DEFLATE decoder (RFC 1951), compiled to a small WebAssembly module of its own. The package's
// script embeds the engine's module compressed, which makes the script less than half as long
// and smaller still once a server or bundler compresses it, and unpacks it with this module
// before compiling it: synchronously, in Node and browsers alike, and as fast as compiled code
// runs, where a decoder in JavaScript would run in the interpreter for most of the time it takes.
//
// JavaScript asks for an area (quenlor_inflate_area), writes the compressed bytes at its start,
// and calls quenlor_inflate, which writes the bytes unpacked after them. The module's one import
// is emscripten's notice that the memory grew (env.emscripten_notify_memory_growth).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <unistd.h>

namespace {

// Codes of up to kFastBits bits are found with one look-up; longer ones, which are rare, bit by
// bit from the counts of codes of each length.
constexpr int kFastBits = 10;
constexpr int kMaxBits = 15;

struct Huffman {
  // Indexed by the next kFastBits bits of input: symbol × 16 + the code's length; 0 where the
  // code is longer (or no code begins).
  std::uint16_t fast[1 << kFastBits];
  std::uint16_t count[kMaxBits + 1];  // codes of each length
  std::uint16_t symbol[320];          // the symbols by length, then by value
};

// The input as bits, the next one in the lowest place. Past the end it reads zeros, which a
// well-formed stream never uses; `over` counts the bytes so read.
struct Input {
  const std::uint8_t* at;
  const std::uint8_t* end;
  std::uint64_t bits = 0;
  int count = 0;  // bits of whole bytes read and not yet used; `bits` may hold more above them
  std::uint32_t over = 0;

  // At least 56 bits: eight bytes at a time, bit-exact whichever bytes `bits` already holds
  // (the bytes above `count` are read again at the same places).
  void Fill() {
    if (end - at >= 8) {
      std::uint64_t word;
      std::memcpy(&word, at, sizeof word);  // WebAssembly is little-endian
      bits |= word << count;
      at += (63 - count) >> 3;
      count |= 56;
      return;
    }
    while (count <= 56) {
      if (at < end) {
        bits |= static_cast<std::uint64_t>(*at++) << count;
      } else {
        ++over;
      }
      count += 8;
    }
  }

  void Need(int n) {
    if (count < n) Fill();
  }

  std::uint32_t Take(int n) {
    Need(n);
    const auto value = static_cast<std::uint32_t>(bits & ((1u << n) - 1));
    bits >>= n;
    count -= n;
    return value;
  }
};

// Builds the code of `n` symbols from their code lengths (0: no code). False when the lengths
// ask for more codes than there are.
bool Build(Huffman& h, const std::uint8_t* lengths, int n) {
  for (int i = 0; i <= kMaxBits; ++i) h.count[i] = 0;
  for (int i = 0; i < n; ++i) ++h.count[lengths[i]];
  h.count[0] = 0;
  // Where each length's symbols start in h.symbol, and the next code of each length.
  std::uint16_t offsets[kMaxBits + 2];
  std::uint16_t next[kMaxBits + 1];
  offsets[1] = 0;
  int code = 0;
  int left = 1;  // codes of the length not yet taken
  for (int length = 1; length <= kMaxBits; ++length) {
    left = (left << 1) - h.count[length];
    if (left < 0) return false;
    offsets[length + 1] = static_cast<std::uint16_t>(offsets[length] + h.count[length]);
    next[length] = static_cast<std::uint16_t>(code);
    code = (code + h.count[length]) << 1;
  }
  for (std::uint16_t& entry : h.fast) entry = 0;
  for (int s = 0; s < n; ++s) {
    const int length = lengths[s];
    if (length == 0) continue;
    h.symbol[offsets[length]++] = static_cast<std::uint16_t>(s);
    const int own = next[length]++;
    if (length > kFastBits) continue;
    // A code's first bit is the input's next one, so the table takes the code reversed.
    int reversed = 0;
    for (int i = 0; i < length; ++i) reversed = reversed << 1 | (own >> i & 1);
    for (int i = reversed; i < 1 << kFastBits; i += 1 << length) {
      h.fast[i] = static_cast<std::uint16_t>(s << 4 | length);
    }
  }
  return true;
}

// The next symbol of the code, or -1 when the input holds none.
int Decode(Input& in, const Huffman& h) {
  in.Need(kMaxBits);
  const std::uint16_t entry = h.fast[in.bits & ((1u << kFastBits) - 1)];
  if (entry != 0) {
    in.bits >>= entry & 15;
    in.count -= entry & 15;
    return entry >> 4;
  }
  // Canonical codes: those of each length follow those of the length before, doubled.
  int code = 0;
  int first = 0;
  int index = 0;
  for (int length = 1; length <= kMaxBits; ++length) {
    code |= static_cast<int>(in.bits >> (length - 1) & 1);
    const int count = h.count[length];
    if (code - first < count) {
      in.bits >>= length;
      in.count -= length;
      return h.symbol[index + code - first];
    }
    index += count;
    first = (first + count) << 1;
    code <<= 1;
  }
  return -1;
}

// Copies `length` bytes from `distance` bytes back to `to`: where they overlap, the bytes
// copied repeat. Short copies byte by byte; longer ones in pieces that do not overlap, the second
// twice as long as the first and so on, as memory.copy.
void CopyMatch(std::uint8_t* to, std::uint32_t distance, std::uint32_t length) {
  const std::uint8_t* from = to - distance;
  if (length <= 16) {
    for (std::uint32_t i = 0; i < length; ++i) to[i] = from[i];
    return;
  }
  std::uint32_t done = 0;
  while (done < length) {
    const std::uint32_t piece = distance + done < length ? distance + done : length - done;
    std::memcpy(to + done, from, piece);
    done += piece;
  }
}

constexpr std::uint16_t kLengthBase[29] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                           15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                           67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                           2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::uint16_t kDistanceBase[30] = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::uint8_t kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                             6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order in which a dynamic block gives the lengths of the code-length code.
constexpr std::uint8_t kOrder[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                     11, 4,  12, 3, 13, 2, 14, 1, 15};

Huffman literal_code;
Huffman distance_code;

enum Status : std::int32_t {
  kDone = 0,
  kDamaged = 1,  // not a well-formed stream
  kSize = 2,     // more or fewer bytes than expected
};

// The codes of a dynamic block, read from its header.
Status ReadCodes(Input& in) {
  const int literals = static_cast<int>(in.Take(5)) + 257;
  const int all = literals + static_cast<int>(in.Take(5)) + 1;
  const int given = static_cast<int>(in.Take(4)) + 4;
  std::uint8_t lengths[320] = {};
  for (int i = 0; i < given; ++i) lengths[kOrder[i]] = static_cast<std::uint8_t>(in.Take(3));
  Huffman& length_code = distance_code;  // free until the distances are read
  if (!Build(length_code, lengths, 19)) return kDamaged;
  for (int i = 0; i < 19; ++i) lengths[i] = 0;
  for (int i = 0; i < all;) {
    const int symbol = Decode(in, length_code);
    if (symbol < 0) return kDamaged;
    if (symbol < 16) {
      lengths[i++] = static_cast<std::uint8_t>(symbol);
      continue;
    }
    std::uint8_t value = 0;
    int repeat = 0;
    if (symbol == 16) {
      if (i == 0) return kDamaged;
      value = lengths[i - 1];
      repeat = 3 + static_cast<int>(in.Take(2));
    } else {
      repeat = symbol == 17 ? 3 + static_cast<int>(in.Take(3)) : 11 + static_cast<int>(in.Take(7));
    }
    if (i + repeat > all) return kDamaged;
    while (repeat-- > 0) lengths[i++] = value;
  }
  if (lengths[256] == 0) return kDamaged;  // a block needs its end
  if (!Build(literal_code, lengths, literals)) return kDamaged;
  if (!Build(distance_code, lengths + literals, all - literals)) return kDamaged;
  return kDone;
}

void FixedCodes() {
  std::uint8_t lengths[288];
  for (int i = 0; i < 288; ++i) lengths[i] = i < 144 ? 8 : i < 256 ? 9 : i < 280 ? 7 : 8;
  Build(literal_code, lengths, 288);
  for (int i = 0; i < 30; ++i) lengths[i] = 5;
  Build(distance_code, lengths, 30);
}

}  // namespace

extern "C" {

// An area of `size` bytes at the end of the memory, which grows to hold it; null when it cannot.
std::uint8_t* quenlor_inflate_area(std::uint32_t size) {
  void* const start = sbrk(static_cast<std::intptr_t>(size));
  // sbrk's failure is the address -1.
  if (reinterpret_cast<std::intptr_t>(start) == -1) return nullptr;
  return static_cast<std::uint8_t*>(start);
}

// Inflates the `size` bytes at `from` into exactly `out_size` bytes at `out`.
std::int32_t quenlor_inflate(const std::uint8_t* from, std::uint32_t size, std::uint8_t* out,
                             std::uint32_t out_size) {
  Input in{from, from + size};
  std::uint32_t written = 0;
  for (bool last = false; !last;) {
    last = in.Take(1) == 1;
    const std::uint32_t type = in.Take(2);
    if (type == 0) {
      // Stored: from the next whole byte, a length, its complement and as many bytes. Whole
      // bytes already taken into `bits` are read again.
      // (Bytes read past the end are the last ones taken, and were never in the input.)
      in.at -= (in.count >> 3) - static_cast<int>(in.over);
      in.bits = 0;
      in.count = 0;
      in.over = 0;
      if (in.end - in.at < 4) return kDamaged;
      const std::uint32_t length = in.at[0] | in.at[1] << 8;
      if ((length ^ (in.at[2] | in.at[3] << 8)) != 0xFFFF) return kDamaged;
      in.at += 4;
      if (static_cast<std::uint32_t>(in.end - in.at) < length) return kDamaged;
      if (out_size - written < length) return kSize;
      for (std::uint32_t i = 0; i < length; ++i) out[written++] = *in.at++;
      continue;
    }
    if (type == 1) {
      FixedCodes();
    } else if (type == 2) {
      if (const Status status = ReadCodes(in); status != kDone) return status;
    } else {
      return kDamaged;
    }
    for (;;) {
      const int symbol = Decode(in, literal_code);
      if (symbol < 0) return kDamaged;
      if (symbol < 256) {
        if (written == out_size) return kSize;
        out[written++] = static_cast<std::uint8_t>(symbol);
        continue;
      }
      if (symbol == 256) break;
      if (symbol > 285) return kDamaged;
      const std::uint32_t length = kLengthBase[symbol - 257] + in.Take(kLengthExtra[symbol - 257]);
      const int distance_symbol = Decode(in, distance_code);
      if (distance_symbol < 0 || distance_symbol >= 30) return kDamaged;
      const std::uint32_t distance =
          kDistanceBase[distance_symbol] + in.Take(kDistanceExtra[distance_symbol]);
      if (distance > written) return kDamaged;
      if (out_size - written < length) return kSize;
      CopyMatch(out + written, distance, length);
      written += length;
    }
  }
  // Bits past the end of the input read as zeros; a whole byte of them used is a stream cut
  // short.
  if (in.over > static_cast<std::uint32_t>(in.count >> 3)) return kDamaged;
  return written == out_size ? kDone : kSize;
}

}  // extern "C"
