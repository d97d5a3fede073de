// The package's one implementation, shared by its CommonJS, ES module and classic-script builds
// (build.mjs wraps it in each). It instantiates the engine's WebAssembly module, embedded as
// base64 so that no file has to be fetched, and turns the engine's results into plain objects.

function createQuenlor(wasmBase64, version) {
  'use strict';

  // Texts checked in one call into the engine; a longer array is checked a chunk at a time so
  // that memory stays bounded.
  const CHUNK = 4096;
  const KINDS = { tw: 0, hk: 1, cn: 2, kr: 3, 'tw-resident': 4 };
  const TYPE_FALSE = 1;
  const TYPE_TRUE = 2;
  const TYPE_STRING = 3;

  const NodeBuffer =
    typeof globalThis.Buffer === 'function' && typeof globalThis.Buffer.from === 'function'
      ? globalThis.Buffer
      : null;
  const encoder = new TextEncoder();
  const utf16Decoder = NodeBuffer ? null : new TextDecoder('utf-16le');

  function decodeBase64(text) {
    if (NodeBuffer) {
      const buffer = NodeBuffer.from(text, 'base64');
      return new Uint8Array(buffer.buffer, buffer.byteOffset, buffer.length);
    }
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }

  let engine = null;
  let memory = null;
  let bytes = null;
  let words = null;
  let signedWords = null;
  const keys = [];

  // Views of the engine's memory, made again after it grew.
  function views() {
    if (bytes === null || bytes.buffer !== memory.buffer) {
      bytes = new Uint8Array(memory.buffer);
      words = new Uint32Array(memory.buffer);
      signedWords = new Int32Array(memory.buffer);
    }
    return bytes;
  }

  // The module was built without an emscripten runtime; these are the few calls it can make.
  const imports = {
    env: {
      emscripten_notify_memory_growth() {
        bytes = null;
      },
    },
    wasi_snapshot_preview1: {
      clock_time_get(clock, precision, out) {
        new DataView(memory.buffer).setBigUint64(out, BigInt(Date.now()) * 1000000n, true);
        return 0;
      },
      environ_sizes_get(count, size) {
        const view = new DataView(memory.buffer);
        view.setUint32(count, 0, true);
        view.setUint32(size, 0, true);
        return 0;
      },
      environ_get() {
        return 0;
      },
      proc_exit(status) {
        throw new Error('quenlor: the engine stopped (status ' + status + ')');
      },
    },
  };

  function attach(instance) {
    engine = instance.exports;
    memory = engine.memory;
    engine._initialize();
  }

  // Synchronous where the platform allows it (Node, workers, most browsers for a module of this
  // size off the main thread); otherwise, as on Chromium's main thread, asynchronous: `ready`
  // settles when the engine can be used.
  const wasm = decodeBase64(wasmBase64);
  let ready;
  try {
    attach(new WebAssembly.Instance(new WebAssembly.Module(wasm), imports));
    ready = Promise.resolve();
  } catch (syncError) {
    ready = WebAssembly.instantiate(wasm, imports).then((result) => attach(result.instance));
  }

  function started() {
    if (engine === null) {
      throw new Error('quenlor: the engine is still loading; wait for `ready` first');
    }
  }

  function decodeUtf16(pointer, units) {
    if (units === 0) return '';
    if (NodeBuffer) {
      return NodeBuffer.from(memory.buffer, pointer, units * 2).toString('utf16le');
    }
    return utf16Decoder.decode(new Uint8Array(memory.buffer, pointer, units * 2));
  }

  function decodeAscii(pointer, size) {
    if (size === 0) return '';
    if (NodeBuffer) return NodeBuffer.from(memory.buffer, pointer, size).toString('latin1');
    let text = '';
    const view = views();
    for (let at = pointer; at < pointer + size; at += 8192) {
      text += String.fromCharCode.apply(null, view.subarray(at, Math.min(at + 8192, pointer + size)));
    }
    return text;
  }

  // Today's local date as yyyymmdd, kept until the next local midnight: reading the clock costs
  // less than building a Date for every call.
  let todayNumber = 0;
  let nextMidnight = 0;

  function localToday() {
    const now = Date.now();
    if (now >= nextMidnight) {
      const date = new Date(now);
      todayNumber = date.getFullYear() * 10000 + (date.getMonth() + 1) * 100 + date.getDate();
      nextMidnight = new Date(date.getFullYear(), date.getMonth(), date.getDate() + 1).getTime();
    }
    return todayNumber;
  }

  let lastDay = null;
  let lastDayNumber = 0;

  // yyyymmdd of the day verdicts are judged against: the given one or today's local date.
  function dateNumber(today) {
    if (today === undefined || today === null) return localToday();
    if (today === lastDay) return lastDayNumber;
    if (today instanceof Date) {
      if (Number.isNaN(today.getTime())) throw new RangeError('quenlor: today is an invalid Date');
      return today.getFullYear() * 10000 + (today.getMonth() + 1) * 100 + today.getDate();
    }
    const match = typeof today === 'string' ? /^(\d{4})-(\d{2})-(\d{2})$/.exec(today) : null;
    if (match) {
      const year = Number(match[1]);
      const month = Number(match[2]);
      const day = Number(match[3]);
      const leap = (year % 4 === 0 && year % 100 !== 0) || year % 400 === 0;
      const lengths = [31, leap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31];
      if (year >= 1 && month >= 1 && month <= 12 && day >= 1 && day <= lengths[month - 1]) {
        lastDay = today;
        lastDayNumber = year * 10000 + month * 100 + day;
        return lastDayNumber;
      }
    }
    throw new RangeError('quenlor: today must be a Date or a day of the form YYYY-MM-DD: ' + today);
  }

  function learnKeys() {
    const count = engine.quenlor_key_count();
    while (keys.length < count) {
      const number = keys.length;
      keys.push(decodeUtf16(engine.quenlor_key(number), engine.quenlor_key_size(number)));
    }
  }

  // Checks texts[first] to texts[first + count - 1] and stores their results in `out`.
  function checkChunk(texts, first, count, today, current, out) {
    const lengthsPointer = engine.quenlor_lengths(count);
    // Lengths first: every element must be a text before any is written.
    let units = count - 1;
    for (let i = 0; i < count; i++) {
      const text = texts[first + i];
      if (typeof text !== 'string') {
        throw new TypeError('quenlor: not a string at index ' + (first + i) + ': ' + typeof text);
      }
      units += text.length;
    }
    const joined = count === 1 ? texts[first] : texts.slice(first, first + count).join('\n');
    // TextEncoder writes at most three bytes for each UTF-16 code unit.
    const room = 3 * units;
    const inputPointer = engine.quenlor_input(room);
    const view = views();
    const lengths = lengthsPointer >>> 2;
    for (let i = 0; i < count; i++) words[lengths + i] = texts[first + i].length;
    const written = encoder.encodeInto(joined, view.subarray(inputPointer, inputPointer + room))
      .written;
    engine.quenlor_check(count, written, today, written === units ? 1 : 0, current);
    readResults(count, out, first);
  }

  // Turns the engine's tape into `count` plain objects, stored in `out` from `first` on.
  function readResults(count, out, first) {
    learnKeys();
    views();
    const tape = signedWords;
    const text = decodeUtf16(engine.quenlor_text(), engine.quenlor_text_size());
    let at = engine.quenlor_tape() >>> 2;
    for (let r = 0; r < count; r++) {
      const fields = tape[at++];
      const result = {};
      for (let f = 0; f < fields; f++, at += 4) {
        const key = tape[at];
        const type = tape[at + 1];
        let value;
        if (type === TYPE_STRING) value = text.slice(tape[at + 2], tape[at + 3]);
        else if (type === TYPE_TRUE) value = true;
        else if (type === TYPE_FALSE) value = false;
        else value = null; // type 0
        result[keys[key]] = value;
      }
      out[first + r] = result;
    }
  }

  function rulesNumber(rules) {
    if (rules === undefined || rules === null || rules === 'classic') return 0;
    if (rules === 'current') return 1;
    throw new RangeError("quenlor: rules must be 'classic' or 'current': " + rules);
  }

  function optionsOf(options) {
    if (options === undefined || options === null) return {};
    if (typeof options !== 'object') throw new TypeError('quenlor: options must be an object');
    return options;
  }

  const single = [undefined];
  const singleOut = [undefined];

  function check(text, options) {
    started();
    const settings = options === undefined ? undefined : optionsOf(options);
    const today = dateNumber(settings && settings.today);
    const current = settings ? rulesNumber(settings.rules) : 0;
    single[0] = text;
    try {
      checkChunk(single, 0, 1, today, current, singleOut);
      return singleOut[0];
    } finally {
      single[0] = undefined;
      singleOut[0] = undefined;
    }
  }

  function checkMany(texts, options) {
    started();
    if (!Array.isArray(texts)) throw new TypeError('quenlor: checkMany takes an array of strings');
    const settings = optionsOf(options);
    const today = dateNumber(settings.today);
    const current = rulesNumber(settings.rules);
    const out = new Array(texts.length);
    for (let first = 0; first < texts.length; first += CHUNK) {
      checkChunk(texts, first, Math.min(CHUNK, texts.length - first), today, current, out);
    }
    return out;
  }

  function codePage950Length(text) {
    started();
    if (typeof text !== 'string') throw new TypeError('quenlor: not a string: ' + typeof text);
    const room = 3 * text.length;
    const pointer = engine.quenlor_input(room);
    const written = encoder.encodeInto(text, views().subarray(pointer, pointer + room)).written;
    return engine.quenlor_length(written);
  }

  // Unseeded numbers come from a source seeded from the platform's random numbers, seeded again
  // after any call that gave its own seed, so that a seed never makes later numbers predictable.
  let ownSeedNeeded = true;

  function seedFor(options) {
    if (options.seed !== undefined) {
      const seed = options.seed;
      if (!Number.isInteger(seed) || seed < 0 || seed > 0xffffffff) {
        throw new RangeError('quenlor: seed must be a whole number from 0 to 4294967295');
      }
      engine.quenlor_seed(seed);
      ownSeedNeeded = true;
    } else if (ownSeedNeeded) {
      engine.quenlor_seed(globalThis.crypto.getRandomValues(new Uint32Array(1))[0]);
      ownSeedNeeded = false;
    }
  }

  // The engine's number for what to make: the kinds of the classic rules as they are, Korea by
  // today's rules, and resident certificates, which only today's rules know, of either form.
  function makeKindNumber(kind, current, form) {
    if (kind === 'tw-resident') {
      if (!current) {
        throw new RangeError("quenlor: 'tw-resident' numbers are made by today's rules: " +
          "give rules: 'current'");
      }
      if (form === undefined || form === null || form === '2021') return 4;
      if (form === 'legacy') return 5;
      throw new RangeError("quenlor: form must be '2021' or 'legacy': " + form);
    }
    if (form !== undefined && form !== null) {
      throw new RangeError("quenlor: form is for 'tw-resident' numbers only");
    }
    return kind === 'kr' && current ? 6 : KINDS[kind];
  }

  function makeNumbers(kind, count, options) {
    started();
    if (!Object.prototype.hasOwnProperty.call(KINDS, kind)) {
      throw new RangeError("quenlor: kind must be 'tw', 'hk', 'cn', 'kr' or 'tw-resident': " + kind);
    }
    if (!Number.isInteger(count) || count < 0) {
      throw new RangeError('quenlor: count must be a whole number, 0 or more');
    }
    const settings = optionsOf(options);
    const today = dateNumber(settings.today);
    const engineKind = makeKindNumber(kind, rulesNumber(settings.rules), settings.form);
    seedFor(settings);
    const numbers = [];
    for (let done = 0; done < count; done += CHUNK) {
      const size = engine.quenlor_make(engineKind, Math.min(CHUNK, count - done), today);
      const text = decodeAscii(engine.quenlor_numbers(), size);
      const lines = text.split('\n');
      lines.pop();
      for (const line of lines) numbers.push(line);
    }
    return numbers;
  }

  function make(kind, options) {
    return makeNumbers(kind, 1, options)[0];
  }

  function makeMany(kind, count, options) {
    return makeNumbers(kind, count, options);
  }

  const quenlor = { version, ready, check, checkMany, make, makeMany, codePage950Length };
  return quenlor;
}
