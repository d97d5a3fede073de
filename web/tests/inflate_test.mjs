// The module that inflates the engine's module for the package's script, on DEFLATE streams of
// every kind of block that zlib writes, and on damaged streams, which it must refuse rather than
// give wrong bytes. (The build checks that it gives back the engine itself.)
import assert from 'node:assert/strict';
import { randomBytes } from 'node:crypto';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';
import { constants, deflateRawSync } from 'node:zlib';

import { setting } from './support.mjs';

const DONE = 0;
const DAMAGED = 1;
const SIZE = 2;

const inflater = new WebAssembly.Module(readFileSync(setting('QUENLOR_INFLATE')));

// A fresh instance for each stream, as the package uses one.
function inflate(packed, size) {
  const { exports } = new WebAssembly.Instance(inflater,
    { env: { emscripten_notify_memory_growth() {} } });
  exports._initialize();
  const start = exports.quenlor_inflate_area(packed.length + size) >>> 0;
  assert.notEqual(start, 0);
  new Uint8Array(exports.memory.buffer).set(packed, start);
  const status = exports.quenlor_inflate(start, packed.length, start + packed.length, size);
  return { status, bytes: Buffer.from(exports.memory.buffer, start + packed.length, size) };
}

const engine = readFileSync(setting('QUENLOR_PACKAGE') + '/../quenlor.wasm');
const text = Buffer.from('身分證字號 A123456789 '.repeat(2000));
// Random bytes, which zlib stores as they are, between bytes it codes: stored blocks that start
// after a coded block in the middle of a byte.
const mixed = Buffer.concat([text.subarray(0, 5000), randomBytes(70000), engine.subarray(0, 40000),
  randomBytes(1000), Buffer.alloc(3000)]);

test('inflates stored, fixed and dynamic blocks as zlib wrote them', () => {
  const streams = [
    ['dynamic codes', engine, { level: 9 }],
    ['fixed codes', engine, { strategy: constants.Z_FIXED }],
    ['stored blocks', engine, { level: 0 }],
    ['codes without matches', engine, { strategy: constants.Z_HUFFMAN_ONLY }],
    ['matches of distance 1', engine, { strategy: constants.Z_RLE }],
    ['long matches', Buffer.alloc(100000, 7), { level: 9 }],
    ['stored blocks among coded ones', mixed, { level: 6 }],
    ['a text of a few bytes', Buffer.from('A'), { level: 9 }],
    ['nothing', Buffer.alloc(0), { level: 9 }],
  ];
  for (const [name, data, options] of streams) {
    const { status, bytes } = inflate(deflateRawSync(data, options), data.length);
    assert.equal(status, DONE, name);
    assert.ok(bytes.equals(data), name);
  }
});

test('refuses a stream that is cut short, damaged, or of another size than said', () => {
  const packed = deflateRawSync(text, { level: 9 });
  const stored = deflateRawSync(text.subarray(0, 100), { level: 0 });
  const flipped = Buffer.from(stored);
  flipped[3] ^= 1;  // the stored length's complement
  // A stream cut short reads zeros past its end, which may decode to symbols: it is refused,
  // as damaged or as not of its size.
  for (const cut of [1, packed.length >> 1, packed.length - 1]) {
    assert.notEqual(inflate(packed.subarray(0, cut), text.length).status, DONE, `cut at ${cut}`);
  }
  const cases = [
    ['a stored block cut short', stored.subarray(0, 50), 100, DAMAGED],
    ['a stored length without its complement', flipped, 100, DAMAGED],
    // A final block of the reserved type 3.
    ['a block of no known type', Buffer.from([0x07]), 0, DAMAGED],
    // A fixed block whose first symbol is a match (length 3, distance 1) with nothing before it.
    ['a match before the start', Buffer.from([0x03, 0x02, 0x00]), 3, DAMAGED],
    // "A" in a fixed block without its last byte, which holds the end of the block's last code:
    // the zeros read in its place would end the block as the missing bits did.
    ['the end of its last code missing', Buffer.from([0x73, 0x04]), 1, DAMAGED],
    ['one byte more than it holds', packed, text.length + 1, SIZE],
    ['one byte fewer than it holds', packed, text.length - 1, SIZE],
  ];
  for (const [name, stream, size, expected] of cases) {
    assert.equal(inflate(stream, size).status, expected, name);
  }
});
