// Code page 950 (Big5 as Windows and glibc's iconv have it) for the engine: the code of every
// character of the Basic Multilingual Plane, indexed by code point, as a Uint16Array of 0x10000
// (0 where code page 950 lacks the character, 0x80 for U+0080, else the lead byte in the high
// half). The engine converts with it to judge a number by its Big5 bytes, as the classic rules do.
//
// The platform's Big5 decoder gives nearly all of it: decoded over the lead bytes A1 to F9, every
// code maps to its character, and where two codes decode to one character the first is the one
// that encodes it, but for two (CODE_PAGE_950_PATCHES); the user-defined codes C6A1 to C8FE,
// where browsers' Big5 (Hong Kong's) has characters of its own, are glibc's private-use ones in
// order, and the few other codes where browsers' decoders differ are set apart. Decoders may
// still differ (Node built with small-icu has no Big5 at all), so the codes
// derived are kept only when the characters decoded are those from which the package's build
// derived the table; otherwise they come from the table's own compact form, which the
// package carries: a varint a code, in code order over the same lead bytes, of the distance
// (zigzagged) from the code point of the code before it that has one, or 0 for a code that
// encodes no character.
// @ts-check

/**
 * The characters that encode to another code than the first that decodes to them, the one of
 * F9FE (where browsers' decoders give U+FFED), and U+0080.
 */
const CODE_PAGE_950_PATCHES = [[0x5341, 0xa451], [0x5345, 0xa4ca], [0x2593, 0xf9fe], [0x80, 0x80]];

/** Calls `visit` with every code of code page 950's lead bytes A1 to F9, in order. */
function forEachBig5Code(/** @type {(code: number) => void} */ visit) {
  for (let lead = 0xa1; lead <= 0xf9; lead++) {
    for (let trail = 0x40; trail <= 0xfe; trail++) {
      if (trail === 0x7f) trail = 0xa1;
      visit(lead << 8 | trail);
    }
  }
}

/**
 * The codes as the platform's Big5 decoder gives them, with the checksum (FNV-1a) of the
 * characters it decoded, which tells its table from the one the package was built from; null
 * where it has no Big5 decoder.
 * @returns {{ codes: Uint16Array, checksum: number } | null}
 */
function codePage950FromDecoder() {
  let decoder;
  try {
    decoder = new TextDecoder('big5');
  } catch {
    return null;
  }
  // Each code followed by a line feed, which no code contains: a code the decoder lacks becomes
  // U+FFFD, and its trail byte, if ASCII, a character of its own, but the line feeds keep each
  // code's characters apart.
  // (Loops rather than forEachBig5Code: this runs once, mostly before the compiler has seen it.)
  const bytes = new Uint8Array(3 * 89 * 157);
  let at = 0;
  for (let lead = 0xa1; lead <= 0xf9; lead++) {
    for (let trail = 0x40; trail <= 0xfe; trail++) {
      if (trail === 0x7f) trail = 0xa1;
      bytes[at] = lead;
      bytes[at + 1] = trail;
      bytes[at + 2] = 0x0a;
      at += 3;
    }
  }
  const decoded = decoder.decode(bytes);
  const codes = new Uint16Array(0x10000);
  let hash = 0x811c9dc5;
  let privateUse = 0xf6b1;
  at = 0;
  for (let lead = 0xa1; lead <= 0xf9; lead++) {
    for (let trail = 0x40; trail <= 0xfe; trail++) {
      if (trail === 0x7f) trail = 0xa1;
      let point = 0xfffd;
      if (decoded.charCodeAt(at + 1) === 0x0a) {
        point = decoded.charCodeAt(at);
        at += 2;
      } else {
        const end = decoded.indexOf('\n', at);
        at = end < 0 ? decoded.length : end + 1;
      }
      const code = lead << 8 | trail;
      // Where decoders differ, not asked of them: code page 950's user-defined codes, which glibc
      // gives the private-use characters from U+F6B1 on, in code order; A3C0 to A3E0, which it
      // lacks (browsers give them the control pictures); F9FE, a patch.
      if (code >= 0xc6a1 && code <= 0xc8fe) {
        codes[privateUse++] = code;
        continue;
      }
      if ((code >= 0xa3c0 && code <= 0xa3e0) || code === 0xf9fe) continue;
      hash = Math.imul(hash ^ point, 0x1000193);
      if (point !== 0xfffd && codes[point] === 0) codes[point] = code;
    }
  }
  for (const [point, code] of CODE_PAGE_950_PATCHES) codes[point] = code;
  return { codes, checksum: hash >>> 0 };
}

/**
 * The codes from their compact form.
 * @param {Uint8Array} deltas @returns {Uint16Array}
 */
function codePage950FromDeltas(deltas) {
  const codes = new Uint16Array(0x10000);
  let at = 0;
  let point = 0;
  forEachBig5Code((code) => {
    let value = 0;
    for (let shift = 0; ; shift += 7) {
      const byte = deltas[at++];
      value += (byte & 0x7f) * 2 ** shift;
      if (byte < 0x80) break;
    }
    if (value === 0) return;
    point += value % 2 === 0 ? value / 2 : -(value + 1) / 2;
    codes[point] = code;
  });
  codes[0x80] = 0x80;
  return codes;
}

/**
 * The compact form of `codes`, as codePage950FromDeltas reads it.
 * @param {Uint16Array} codes @returns {Uint8Array}
 */
function codePage950Deltas(codes) {
  /** @type {number[]} */
  const pointOf = [];
  codes.forEach((code, point) => {
    if (code >= 0x100) pointOf[code] = point;
  });
  /** @type {number[]} */
  const out = [];
  let previous = 0;
  forEachBig5Code((code) => {
    const point = pointOf[code];
    let value = 0;
    if (point !== undefined) {
      const distance = point - previous;
      value = distance >= 0 ? 2 * distance : -2 * distance - 1;
      previous = point;
    }
    while (value >= 0x80) {
      out.push(value & 0x7f | 0x80);
      value >>>= 7;
    }
    out.push(value);
  });
  return Uint8Array.from(out);
}
