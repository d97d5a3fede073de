// The package's one implementation, wrapped by build.mjs into quenlor.js, which require loads,
// which import loads through quenlor.mjs, and which a page loads as a classic script. It
// instantiates the engine's WebAssembly module, embedded so that no file has to be fetched,
// checks every argument before any work, and turns the engine's results into plain objects.
//
// `embedded` holds the engine's module compressed (raw DEFLATE, as base64), its size, the
// small module (as base64) that inflates it, and where code page 950's compact table (cp950.js)
// is: the name of its file beside the script (raw DEFLATE too), which `readPackageFile` reads
// where it can, with its size and its checksum. Type-checked against the package's own types
// (quenlor.d.ts) by the install test.
// @ts-check

/** @typedef {import('./quenlor').CheckOptions} CheckOptions */
/** @typedef {import('./quenlor').CheckManyOptions} CheckManyOptions */
/** @typedef {import('./quenlor').ColumnOptions<import('./quenlor').StringField>} ColumnOptions */
/** @typedef {import('./quenlor').MakeOptions} MakeOptions */
/** @typedef {import('./quenlor').CheckResult} CheckResult */
/** @typedef {import('./quenlor').CheckFacts} CheckFacts */

/**
 * The package's functions around the engine.
 * @param {{ module: string, size: number, inflate: string,
 *   codePage950: { file: string, size: number, checksum: number } }} embedded
 * @param {string} version
 * @param {(name: string) => Uint8Array | null} readPackageFile
 * @returns {typeof import('./quenlor').default}
 */
function createQuenlor(embedded, version, readPackageFile) {
  'use strict';

  // Texts checked in one call into the engine: at most CHUNK of them and, once past the first,
  // CHUNK_UNITS UTF-16 code units in all, so that memory stays bounded; a longer text is checked
  // alone.
  const CHUNK = 4096;
  const CHUNK_UNITS = 1 << 20;
  // The most numbers makeMany makes in one call: its array of strings takes about 50 bytes a
  // number.
  const MAX_MAKE_COUNT = 10000000;
  // The longest string V8 (Node, Chromium) can hold, in UTF-16 code units.
  const MAX_STRING = 536870888;
  // The values of a result's record (web/wasm/quenlor_api.cpp says what each means).
  const CHAR_BASE = 1 << 28;
  const UPGRADED_BASE = 1 << 29;
  const DATE_BASE = 1 << 30;
  const NULL_VALUE = -1;
  const FALSE_VALUE = -2;
  const TRUE_VALUE = -3;
  const JUDGED_VALUE = -4;
  const EXTRA_BASE = -16;
  const EXTRA_TEXT = 0;
  const EXTRA_FAULTS = 1;
  const EXTRA_PIECES = 2;
  const EXTRA_REGION = 3;
  const REGION_STATUSES = ['in-use', 'retired', 'unlisted'];
  // The engine's keys in the order the results' fields are built in quickly (buildResult); with
  // any other keys every field is built by its key's name instead, in the engine's order.
  const KNOWN_KEYS = 'input kind valid rules lang verdict gender birth_date birthplace region ' +
    'nationality country province area form category upgraded expected_check check_digit foreigner ' +
    'permit faults number';
  // The day of a call that gave none: today's, which the engine asks for (quenlor_today) only
  // when a text's judgement may read it.
  const CLOCK = -1;
  // The engine's field names that are not one word, as JavaScript properties; any other name
  // with an underscore is turned into camelCase the same way.
  const PROPERTY_NAMES = {
    birth_date: 'birthDate',
    expected_check: 'expectedCheck',
    check_digit: 'checkDigit',
    faults: 'faults',
  };

  // Node's Buffer, whose ucs2Slice and latin1Slice (toString without its checks) decode the
  // engine's texts quickest.
  const NodeBuffer =
    typeof globalThis.Buffer === 'function' && typeof globalThis.Buffer.from === 'function' &&
    typeof globalThis.Buffer.prototype.ucs2Slice === 'function' &&
    typeof globalThis.Buffer.prototype.latin1Slice === 'function'
      ? globalThis.Buffer
      : null;
  const encoder = new TextEncoder();
  // A leading U+FEFF is a character of the text, not a byte order mark to drop.
  const utf16Decoder = NodeBuffer ? null : new TextDecoder('utf-16le', { ignoreBOM: true });

  /** @param {string} text @returns {Uint8Array<ArrayBuffer>} */
  function decodeBase64(text) {
    if (NodeBuffer) {
      const buffer = NodeBuffer.from(text, 'base64');
      return new Uint8Array(/** @type {ArrayBuffer} */ (buffer.buffer), buffer.byteOffset,
        buffer.length);
    }
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }

  let engine = null;
  let engineError = null;
  let engineStopped = false;  // started, then stopped for want of code page 950
  let memory = null;
  let bytes = null;
  let buffer = null;  // Node's Buffer over the same memory, which decodes quickest
  let words = null;
  let signedWords = null;
  // The engine's field names (its JSON keys), the package's property names for them, and the
  // tape's bits that leave out the input (the script has it) and, on request, the verdict.
  const keys = [];
  const names = [];
  // The engine's words and pieces of verdicts that it sends once, by their numbers.
  const kept = [];
  let leaveOutInput = 0;
  let leaveOutVerdict = 0;
  let numberKey = -1;
  let knownKeys = false;
  // The engine's lists: its fault codes (and the numbers of two of them), the kinds it makes (in
  // the order quenlor_make numbers them) and its language tags (in the order quenlor_check
  // numbers them).
  let faultCodes = [];
  let lengthCode = -1;
  let checkCode = -1;
  let makeKinds = [];
  let languages = [];
  // make's options beyond the day, the rules and the seed, in the order quenlor_make reads them.
  let makeOptions = [];
  // Every kind and the genders, in the order of checkColumns' numbers, and the kinds the classic
  // rules know.
  let allKinds = [];
  let classicKinds = [];
  let genders = [];

  // Views of the engine's memory, made again after it grew (the engine says when).
  function views() {
    if (bytes === null) {
      bytes = new Uint8Array(memory.buffer);
      if (NodeBuffer) buffer = NodeBuffer.from(memory.buffer);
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
      // Asked once, when the engine first converts a text to code page 950. Where there is no
      // table to give, the engine is stopped, so that no call answers without it.
      quenlor_code_page_950(pointer) {
        try {
          new Uint16Array(memory.buffer, pointer >>> 0, 0x10000).set(codePage950());
        } catch (error) {
          engine = null;
          engineError = error;
          engineStopped = true;
          throw new Error('quenlor: ' + describeError(error), { cause: error });
        }
      },
      // Asked during a call judged against today, at most once, when a text's judgement may
      // read the day.
      quenlor_today() {
        return localToday();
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

  // The engine's input and lengths areas, which only grow, and where it tells what it wrote.
  let inputPointer = 0;
  let inputRoom = 0;
  let lengthsPointer = 0;
  let lengthsRoom = 0;

  /** @param {WebAssembly.Instance} instance */
  function attach(instance) {
    const exports = /** @type {any} */ (instance.exports);
    memory = exports.memory;
    exports._initialize();
    engine = exports;
    try {
      learnKeys();
      faultCodes = engineList(0);
      lengthCode = faultCodes.indexOf('length');
      checkCode = faultCodes.indexOf('check');
      makeKinds = engineList(1);
      languages = engineList(2);
      makeOptions = engineList(3);
      genders = engineList(4);
      allKinds = engineList(7);
      classicKinds = engineList(9);
      inputRoom = 4096;
      inputPointer = engine.quenlor_input(inputRoom) >>> 0;
    } catch (error) {
      engine = null;
      throw error;
    }
  }

  function inputArea(room) {
    if (room > inputRoom) {
      // Doubled while small; a long text gets just its room, 32-bit memory being finite.
      inputRoom = Math.max(room, Math.min(2 * inputRoom, 3 * CHUNK_UNITS));
      inputPointer = engine.quenlor_input(inputRoom) >>> 0;
    }
    return inputPointer;
  }

  function lengthsArea(count) {
    if (count > lengthsRoom) {
      lengthsRoom = Math.max(count, 64);
      lengthsPointer = engine.quenlor_lengths(lengthsRoom) >>> 0;
    }
    return lengthsPointer;
  }

  function failedToStart(error) {
    engineError = error;
    throw new Error('quenlor: the engine could not start: ' + describeError(error), { cause: error });
  }

  // The inflating module's one import: its memory grew, which it needs no one to know.
  const inflateImports = { env: { emscripten_notify_memory_growth() {} } };

  // `size` bytes inflated from `packed` by an instance of the inflating module: a view of that
  // instance's memory.
  /** @param {WebAssembly.Instance} inflater @param {Uint8Array} packed @param {number} size */
  function inflate(inflater, packed, size) {
    const exports = /** @type {any} */ (inflater.exports);
    const start = exports.quenlor_inflate_area(packed.length + size) >>> 0;
    if (start === 0) throw new RangeError('no memory to unpack the engine in');
    new Uint8Array(exports.memory.buffer).set(packed, start);
    const status = exports.quenlor_inflate(start, packed.length, start + packed.length, size);
    if (status !== 0) throw new Error('the embedded engine is damaged (status ' + status + ')');
    return new Uint8Array(exports.memory.buffer, start + packed.length, size);
  }

  // The engine's module, inflated: a view of the inflater's memory, which compiling copies.
  /** @param {WebAssembly.Instance} inflater @returns {Uint8Array<ArrayBuffer>} */
  function unpack(inflater) {
    /** @type {any} */ (inflater.exports)._initialize();
    return inflate(inflater, decodeBase64(embedded.module), embedded.size);
  }

  // Code page 950's codes, from the platform's Big5 decoder where it gives the table the package
  // was built from, else from the compact table, the package's file beside the script.
  function codePage950() {
    const derived = codePage950FromDecoder();
    if (derived !== null && derived.checksum === embedded.codePage950.checksum) return derived.codes;
    const { file, size } = embedded.codePage950;
    const packed = readPackageFile(file);
    if (packed === null) {
      throw new Error('no code page 950 to judge a text by: ' +
        (derived === null ? 'this platform has no Big5 decoder' : "this platform's Big5 decoder differs") +
        ', and ' + file + ', which the package carries for that, cannot be read beside the script');
    }
    const inflater = unpackingInstance();
    /** @type {any} */ (inflater.exports)._initialize();
    return codePage950FromDeltas(inflate(inflater, packed, size));
  }

  function unpackingInstance() {
    return new WebAssembly.Instance(new WebAssembly.Module(decodeBase64(embedded.inflate)),
      inflateImports);
  }

  // Synchronous where the platform allows it: Node, workers, and the main thread of Chromium
  // and Firefox for a module of this size. Where only asynchronous compiling is allowed, `ready`
  // settles when the engine can be used. Where WebAssembly may not run at all (a
  // Content-Security-Policy without 'wasm-unsafe-eval'), `ready` rejects and every call says why.
  let ready;
  try {
    const inflater = decodeBase64(embedded.inflate);
    try {
      const wasm = unpack(new WebAssembly.Instance(new WebAssembly.Module(inflater), inflateImports));
      attach(new WebAssembly.Instance(new WebAssembly.Module(wasm), imports));
      ready = Promise.resolve();
    } catch (syncError) {
      ready = WebAssembly.instantiate(inflater, inflateImports)
        .then((result) => WebAssembly.instantiate(unpack(result.instance), imports))
        .then((result) => attach(result.instance))
        .catch(failedToStart);
    }
  } catch (error) {
    ready = Promise.reject(error).catch(failedToStart);
  }
  // A rejection nobody awaits is reported by each call instead.
  ready.catch(() => {});

  function describeError(error) {
    return error && error.message ? error.message : String(error);
  }

  function started() {
    if (engine !== null) return;
    if (engineError !== null) {
      throw new Error('quenlor: the engine ' + (engineStopped ? 'stopped: ' : 'could not start: ') +
        describeError(engineError), { cause: engineError });
    }
    throw new Error('quenlor: the engine is still loading; wait for `ready` first');
  }

  function decodeUtf16(pointer, units) {
    if (units === 0) return '';
    views();
    if (NodeBuffer) return buffer.ucs2Slice(pointer, pointer + units * 2);
    return utf16Decoder.decode(bytes.subarray(pointer, pointer + units * 2));
  }

  const utf8Decoder = new TextDecoder();

  function decodeUtf8(pointer, size) {
    return utf8Decoder.decode(views().subarray(pointer, pointer + size));
  }

  function decodeAscii(pointer, size) {
    if (size === 0) return '';
    if (NodeBuffer) return views() && buffer.latin1Slice(pointer, pointer + size);
    let text = '';
    const view = views();
    for (let at = pointer; at < pointer + size; at += 8192) {
      text += String.fromCharCode.apply(null, view.subarray(at, Math.min(at + 8192, pointer + size)));
    }
    return text;
  }

  function propertyName(key) {
    if (Object.prototype.hasOwnProperty.call(PROPERTY_NAMES, key)) return PROPERTY_NAMES[key];
    return key.replace(/_([a-z0-9])/g, (_, letter) => letter.toUpperCase());
  }

  function engineList(list) {
    const size = engine.quenlor_list(list);
    return decodeAscii(engine.quenlor_numbers() >>> 0, size).split(' ');
  }

  function learnKeys() {
    const count = engine.quenlor_key_count();
    while (keys.length < count) {
      const number = keys.length;
      const key = decodeUtf16(engine.quenlor_key(number) >>> 0, engine.quenlor_key_size(number));
      keys.push(key);
      names.push(propertyName(key));
      if (key === 'input') leaveOutInput = 1 << number;
      if (key === 'verdict') leaveOutVerdict = 1 << number;
      if (key === 'number') numberKey = number;
    }
    knownKeys = keys.join(' ') === KNOWN_KEYS;
  }

  // What a value is, for an error message: never throws, whatever the value (a Symbol, an object
  // without a prototype).
  function shown(value) {
    if (typeof value === 'string') return JSON.stringify(value);
    if (typeof value === 'symbol') return value.toString();
    if (typeof value === 'bigint') return value + 'n';
    if (value === null || typeof value !== 'object' && typeof value !== 'function') {
      return String(value);
    }
    return Object.prototype.toString.call(value);
  }

  // An option that must be one of `allowed` (strings). A Symbol or an object is the wrong type;
  // any other value is out of range.
  function choice(name, value, allowed) {
    if (allowed.includes(value)) return value;
    const message = 'quenlor: ' + name + ' must be ' +
      allowed.map((word) => "'" + word + "'").join(' or ') + ', not ' + shown(value);
    if (typeof value === 'symbol' || typeof value === 'object' || typeof value === 'function') {
      throw new TypeError(message);
    }
    throw new RangeError(message);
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

  /** @param {unknown} value */
  function isDate(value) {
    try {
      Date.prototype.getTime.call(value);
      return true;
    } catch {
      return false;
    }
  }

  // yyyymmdd of the day verdicts are judged against: the given one or today's local date. Years
  // 1 to 9999, as the engine counts them.
  function dateNumber(today) {
    if (today === undefined || today === null) return CLOCK;
    if (today === lastDay) return lastDayNumber;
    // A Date is told by its time, which only a Date (of any realm) has: an object that merely
    // inherits from Date.prototype is no Date. Its day is read by Date's own methods, which a
    // subclass cannot change.
    if (typeof today === 'object' && isDate(today)) {
      const time = Date.prototype.getTime.call(today);
      if (Number.isNaN(time)) throw new RangeError('quenlor: today is an invalid Date');
      const year = Date.prototype.getFullYear.call(today);
      if (year < 1 || year > 9999) {
        throw new RangeError('quenlor: today must be a day of the years 1 to 9999, not the year ' +
          year);
      }
      return year * 10000 + (Date.prototype.getMonth.call(today) + 1) * 100 +
        Date.prototype.getDate.call(today);
    }
    if (typeof today === 'symbol' || typeof today === 'object' || typeof today === 'function') {
      throw new TypeError('quenlor: today must be a Date or a day of the form YYYY-MM-DD, not ' +
        shown(today));
    }
    // The engine reads the day as the command line reads --today.
    const day = typeof today === 'string' && today.length === 10
      ? engine.quenlor_day(writeText(today)) : 0;
    if (day > 0) {
      lastDay = today;
      lastDayNumber = day;
      return day;
    }
    throw new RangeError('quenlor: today must be a Date or a day of the form YYYY-MM-DD: ' +
      shown(today));
  }

  // The kind a text is checked as, whatever its length: 0 for none (the length chooses), else the
  // kind's number in the engine's list plus one. A kind that only today's rules know cannot be
  // asked of the classic ones (`current` 0), which judge its numbers as another kind's.
  function kindNumber(kind, current) {
    if (kind === undefined || kind === null) return 0;
    const name = choice('kind', kind, allKinds);
    if (!current && !classicKinds.includes(name)) {
      throw new RangeError("quenlor: kind '" + name + "' is judged by today's rules " +
        "(rules: 'current'), not by rules: 'classic'");
    }
    return allKinds.indexOf(name) + 1;
  }

  // Today's rules unless the classic ones are asked for.
  function rulesNumber(rules) {
    if (rules === undefined || rules === null) return 1;
    return choice('rules', rules, ['classic', 'current']) === 'current' ? 1 : 0;
  }

  function optionsOf(options) {
    if (options === undefined || options === null) return noOptions;
    if (typeof options !== 'object') {
      throw new TypeError('quenlor: options must be an object, not ' + shown(options));
    }
    return options;
  }

  // The options of the call under way, each read once and checked: kept here rather than in an
  // object of their own, which a call of one text would pay for. Set only once all are read, so
  // that an option's getter that calls the package cannot change them.
  let dayToday = 0;
  let dayCurrent = 0;
  let optionLanguage = 0;
  let optionCompact = 0;
  let optionKind = 0;
  let optionVerdicts;
  let optionStrings;
  let optionSeed;
  let optionRequest = '';
  const noOptions = {};

  // The number of a language tag as the engine reads BCP 47 tags (en-US, zh-TW), or -1. A tag is
  // short ASCII; anything longer or other is no tag the engine knows.
  function tagNumber(tag) {
    if (tag.length > 35 || !/^[A-Za-z0-9-]*$/.test(tag)) return -1;
    const at = inputArea(tag.length);
    const memory = views();
    for (let i = 0; i < tag.length; ++i) memory[at + i] = tag.charCodeAt(i);
    return engine.quenlor_language(tag.length);
  }

  // A tag, or a list of tags in the order of preference (navigator.languages): the first the
  // engine words, the default when none is. A single tag that is none is an error.
  function languageNumber(lang) {
    if (lang === undefined || lang === null) return 0;
    if (Array.isArray(lang)) {
      for (const tag of lang) {
        if (typeof tag !== 'string') {
          throw new TypeError('quenlor: lang must list language tags, not ' + shown(tag));
        }
        const number = tagNumber(tag);
        if (number >= 0) return number;
      }
      return 0;
    }
    const number = typeof lang === 'string' ? tagNumber(lang) : -1;
    if (number >= 0) return number;
    return languages.indexOf(choice('lang', lang, languages));
  }

  function flag(name, value) {
    if (value === undefined || value === null) return 0;
    if (typeof value !== 'boolean') {
      throw new TypeError('quenlor: ' + name + ' must be true or false, not ' + shown(value));
    }
    return value ? 1 : 0;
  }

  // One of make's options as the engine reads it (its line of the request: empty when not given,
  // else "=" and the value): a string, or for born a year as a number too; the engine says what
  // values it allows, the empty text among them. A text that holds a line break is refused here,
  // as the request is written a line a value.
  function makeValue(name, value) {
    if (value === undefined || value === null) return '';
    if (name === 'born' && Number.isInteger(value)) value = String(value);
    if (typeof value !== 'string') {
      throw new TypeError('quenlor: ' + name + ' must be a string, not ' + shown(value));
    }
    if (/[\n\r]/.test(value)) {
      throw new RangeError('quenlor: ' + name + ' ' + shown(value) + ' is no value it takes');
    }
    return '=' + value;
  }

  function judging(options, more) {
    if (options === undefined && more !== 'make') {
      // No options, as most calls give: the defaults, without reading them one by one.
      dayToday = CLOCK;
      dayCurrent = 1;
      optionLanguage = 0;
      optionCompact = 0;
      optionKind = 0;
      optionVerdicts = undefined;
      optionStrings = undefined;
      optionSeed = undefined;
      optionRequest = '';
      return;
    }
    const settings = optionsOf(options);
    const today = dateNumber(settings.today);
    const current = rulesNumber(settings.rules);
    let language = 0;
    let compact = 0;
    let kind = 0;
    let verdicts;
    let strings;
    let seed;
    let request = '';
    if (more === 'make') {
      seed = settings.seed ?? undefined;
      for (const name of makeOptions) request += makeValue(name, settings[name]) + '\n';
    } else {
      language = languageNumber(settings.lang);
      compact = flag('compact', settings.compact);
      kind = kindNumber(settings.kind, current);
      if (more === 'check') verdicts = settings.verdicts ?? undefined;
      if (more === 'columns') strings = settings.strings;
    }
    dayToday = today;
    dayCurrent = current;
    optionLanguage = language;
    optionCompact = compact;
    optionKind = kind;
    optionVerdicts = verdicts;
    optionStrings = strings;
    optionSeed = seed;
    optionRequest = request;
  }

  // The rules and the kind asked for, as the engine takes them in one number.
  function rulesAndKind() {
    return dayCurrent | optionKind << 1;
  }

  function notText(value, index) {
    return new TypeError('quenlor: not a string' +
      (index === undefined ? '' : ' at index ' + index) + ': ' + typeof value);
  }

  // The texts of an array, each element read exactly once and all before any call into the
  // engine, so that a getter sees the engine idle and cannot change a text once it was read.
  function textsOf(texts, name) {
    if (!Array.isArray(texts)) throw new TypeError('quenlor: ' + name + ' takes an array of strings');
    const count = texts.length;
    const list = new Array(count);
    for (let i = 0; i < count; i++) {
      const text = texts[i];
      if (typeof text !== 'string') throw notText(text, i);
      list[i] = text;
    }
    return list;
  }

  // The number of list[first...] that the next call into the engine takes.
  function chunkCount(list, first) {
    const end = Math.min(list.length, first + CHUNK);
    let units = list[first].length;
    let i = first + 1;
    while (i < end && units + list[i].length <= CHUNK_UNITS) units += list[i++].length;
    return i - first;
  }

  function utf8Size(text) {
    if (NodeBuffer) return NodeBuffer.byteLength(text, 'utf8');
    let size = text.length;
    for (let i = 0; i < text.length; i++) {
      const c = text.charCodeAt(i);
      if (c >= 0x800) size += c >= 0xd800 && c < 0xdc00 ? 0 : 2;
      else if (c >= 0x80) size += 1;
    }
    return size;
  }

  // Writes list[first] to list[first + count - 1] into the engine's input area as UTF-8, ASCII
  // straight into its memory, and their sizes into its lengths area. Returns the bytes written.
  let writtenUnits = 0;

  function writeTexts(list, first, count) {
    const lengths = lengthsArea(count) >>> 2;
    if (count === 1) {
      const size = writeText(list[first]);
      words[lengths] = size;
      writtenUnits = list[first].length;
      return size;
    }
    let units = 0;
    for (let i = first; i < first + count; i++) units += list[i].length;
    writtenUnits = units;
    // A long text is measured; otherwise UTF-8 takes at most three bytes a UTF-16 unit.
    const room = units > CHUNK_UNITS ? utf8Size(list[first]) : 3 * units;
    const start = inputArea(room);
    const view = views();
    if (count > 1) {
      // All of them at once, which is quickest when all are ASCII (as numbers are): then each
      // text's size is its length. Otherwise they are written again one by one.
      const joined = list.slice(first, first + count).join('');
      if (encoder.encodeInto(joined, view.subarray(start, start + room)).written === units) {
        for (let i = 0; i < count; i++) words[lengths + i] = list[first + i].length;
        return units;
      }
    }
    let at = start;
    for (let i = 0; i < count; i++) {
      const text = list[first + i];
      const size = text.length;
      let j = 0;
      if (size <= 64) {
        while (j < size) {
          const c = text.charCodeAt(j);
          if (c >= 0x80) break;
          view[at + j] = c;
          j++;
        }
      }
      if (j === size) {
        words[lengths + i] = size;
        at += size;
      } else {
        const written = encoder.encodeInto(text, view.subarray(at, start + room)).written;
        words[lengths + i] = written;
        at += written;
      }
    }
    return at - start;
  }

  // One text into the input area; its size in bytes.
  function writeText(text) {
    const size = text.length;
    if (size <= 64) {
      const start = inputArea(3 * size);
      const view = views();
      let j = 0;
      while (j < size) {
        const c = text.charCodeAt(j);
        if (c >= 0x80) break;
        view[start + j] = c;
        j++;
      }
      if (j === size) return size;
    }
    const room = size > CHUNK_UNITS ? utf8Size(text) : 3 * size;
    const start = inputArea(room);
    return encoder.encodeInto(text, views().subarray(start, start + room)).written;
  }

  // The input as the engine read it: a lone surrogate, which UTF-8 cannot carry, as U+FFFD.
  const hasToWellFormed = typeof String.prototype.toWellFormed === 'function';
  const loneSurrogate = /[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/g;

  function asRead(text) {
    if (hasToWellFormed) return text.toWellFormed();
    return text.replace(loneSurrogate, '\uFFFD');
  }

  // The longest text whose verdict, which may echo it whole, is still a string, in each language:
  // the verdict of the one-character text that is no number is the unsupported-number sentence
  // around its echo, which is as long as the text. Found when a text comes near that length, by
  // a check of its own, which leaves the call's settings as they were.
  /** @type {number[]} */
  const maxTexts = [];

  /** @param {string} text */
  function checkLength(text) {
    if (text.length <= MAX_STRING - 256) return;
    const language = optionLanguage;
    if (maxTexts[language] === undefined) {
      const day = dayToday;
      const current = dayCurrent;
      const compact = optionCompact;
      const kind = optionKind;
      const verdicts = optionVerdicts;
      const strings = optionStrings;
      const seed = optionSeed;
      const request = optionRequest;
      maxTexts[language] =
        MAX_STRING - (check('A', { lang: languages[language] }).verdict.length - 1);
      dayToday = day;
      dayCurrent = current;
      optionLanguage = language;
      optionCompact = compact;
      optionKind = kind;
      optionVerdicts = verdicts;
      optionStrings = strings;
      optionSeed = seed;
      optionRequest = request;
    }
    const maxText = maxTexts[language];
    if (text.length > maxText) {
      throw new RangeError('quenlor: a text of ' + text.length + ' characters is too long: its ' +
        'verdict would be longer than the longest string JavaScript can hold (' + MAX_STRING +
        ' characters); the longest text is ' + maxText + ' characters');
    }
  }

  // The day to judge `count` texts against in one call: the one given or today's. For one text
  // the engine asks for today's only when the text may need it (quenlor_today); for more, the
  // clock is read once here, which costs less than the engine's asking of every text whether it
  // may.
  function dayFor(count) {
    return dayToday === CLOCK && count > 1 ? localToday() : dayToday;
  }

  // Checks list[first] to list[first + count - 1] and stores their results in `out`.
  function checkChunk(list, first, count, out, leftOut) {
    const size = writeTexts(list, first, count);
    const written = engine.quenlor_check(count, size, dayFor(count), rulesAndKind(),
      leftOut | leaveOutInput, optionLanguage, optionCompact) >>> 2;
    // UTF-8 has as many bytes as UTF-16 has units only where every text is ASCII.
    readResults(list, first, count, out, size === writtenUnits, written);
  }

  // What the engine wrote for the results being read: the records and the extra area (in words of
  // memory), and the text area, `recordUnits` UTF-16 units at recordPointer, decoded a window at
  // a time as its texts are read.
  let extraAt = 0;
  let recordPointer = 0;
  let recordUnits = 0;
  // The window decoded last, and its text: the texts are read in the order they were written.
  let windowAt = -1;
  let windowText = '';
  // The units of a window. A string of more than 64K units (128 KB) is made in V8's space for
  // large objects, which costs some 30 times as much as the same units decoded in windows.
  const TEXT_WINDOW = 1 << 15;

  // The text between units `start` and `end` of the text area: sliced from its window, or decoded
  // on its own when it runs past the window's end (as a text longer than a window does).
  function recordSlice(start, end) {
    const window = Math.floor(start / TEXT_WINDOW);
    const from = window * TEXT_WINDOW;
    if (end > from + TEXT_WINDOW) return decodeUtf16(recordPointer + 2 * start, end - start);
    if (window !== windowAt) {
      windowText = decodeUtf16(recordPointer + 2 * from, Math.min(TEXT_WINDOW, recordUnits - from));
      windowAt = window;
    }
    return windowText.slice(start - from, end - from);
  }

  // Where the texts of the results about to be read are; forgotten again once they are read.
  function readTexts(pointer, units) {
    recordPointer = pointer;
    recordUnits = units;
    windowAt = -1;
    windowText = '';
  }
  const RECORD_SIZE = () => keys.length + 1;

  // A result: a plain object (its prototype is Object.prototype, as a literal's), made by a
  // constructor so that the engine's JavaScript compiler gives it room for its fields in the
  // object itself, and one shape for the fields every result has.
  function Result(input, kind, valid, rules, lang) {
    this.input = input;
    this.kind = kind;
    this.valid = valid;
    this.rules = rules;
    this.lang = lang;
  }
  Result.prototype = Object.prototype;

  // The same, with the compacted number after the input.
  function CompactResult(input, number, kind, valid, rules, lang) {
    this.input = input;
    this.number = number;
    this.kind = kind;
    this.valid = valid;
    this.rules = rules;
    this.lang = lang;
  }
  CompactResult.prototype = Object.prototype;

  function Result1(input) {
    this.input = input;
  }
  Result1.prototype = Object.prototype;

  // yyyy and -mm-dd, made once each, of which dates are joined.
  const years = [];
  const monthDays = [];

  function dateText(number) {
    const year = (number / 10000) | 0;
    const monthDay = number - year * 10000;
    const y = years[year] ?? (years[year] = String(year).padStart(4, '0'));
    const md = monthDays[monthDay] ??
      (monthDays[monthDay] = '-' + String((monthDay / 100) | 0).padStart(2, '0') + '-' +
        String(monthDay % 100).padStart(2, '0'));
    return y + md;
  }

  // The 18-character form of the old mainland number `judged`: its first six digits, the
  // century, the other nine and the check character, as the record's integer has them.
  function upgradedText(judged, code) {
    return judged.slice(0, 6) + String((code >> 8) % 100).padStart(2, '0') + judged.slice(6) +
      String.fromCharCode(code & 255);
  }

  // The value of a record's integer `v`; `judged` is the number judged, as the script has it.
  function valueOf(v, judged) {
    if (v >= 0) {
      if (v < CHAR_BASE) return kept[v];
      if (v < UPGRADED_BASE) return String.fromCharCode(v - CHAR_BASE);
      if (v < DATE_BASE) return upgradedText(judged, v - UPGRADED_BASE);
      return dateText(v - DATE_BASE);
    }
    if (v > EXTRA_BASE) {
      return v === NULL_VALUE ? null : v === TRUE_VALUE ? true : v === FALSE_VALUE ? false : judged;
    }
    return extraValue(extraAt + EXTRA_BASE - v, judged);
  }

  // What the extra area holds at `at`: a text, faults, or a text of pieces.
  function extraValue(at, judged) {
    const w = signedWords;
    const tag = w[at];
    if (tag === EXTRA_TEXT) {
      return recordSlice(w[at + 1], w[at + 2]);
    }
    if (tag === EXTRA_FAULTS) return faultsAt(at);
    if (tag === EXTRA_REGION) return regionAt(at);
    return piecesAt(at, judged);
  }

  // The faults of the extra area at `at`: a fresh array of fresh objects, so that a caller may
  // change one result's faults without touching another's. A length fault has no positions; only
  // a check fault has the expected character.
  function faultsAt(at) {
    const w = signedWords;
    const count = w[at + 1];
    // Made as literals of their length, the common one fault and none: an array grown by push
    // takes room for many more.
    if (count === 0) return [];
    if (count === 1) return [faultOf(w[at + 2])];
    const faults = [];
    for (let i = 0; i < count; i++) faults.push(faultOf(w[at + 2 + i]));
    return faults;
  }

  // One fault of the record's integer. Its code is told by number: the codes are strings the
  // script split from the engine's list, which compare slower than numbers.
  function faultOf(fault) {
    const number = fault & 255;
    const code = faultCodes[number];
    if (number === lengthCode) {
      if (fault >>> 8 === 0) return { code };
      // A text checked as one kind: the lengths it has and the kind needs.
      const needs = ((fault >>> 13) & 31) !== 0 ? [(fault >>> 8) & 31, (fault >>> 13) & 31]
        : [(fault >>> 8) & 31];
      return { code, has: fault >>> 18, needs };
    }
    if (number === checkCode) {
      return {
        code, from: (fault >>> 8) & 255, to: (fault >>> 16) & 255,
        expected: String.fromCharCode(fault >>> 24),
      };
    }
    return { code, from: (fault >>> 8) & 255, to: (fault >>> 16) & 255 };
  }



  // The mainland region of the extra area at `at`: a fresh object, its years where it has them,
  // made as a literal of its shape (spreading or adding fields one by one is slower).
  function regionAt(at) {
    const w = signedWords;
    const code = codeText(w[at + 4]);
    const status = REGION_STATUSES[w[at + 1]];
    const from = w[at + 2];
    const until = w[at + 3];
    const count = w[at + 5];
    const successors = count === 0 ? [] : count === 1 ? [codeText(w[at + 6])] : [];
    for (let i = successors.length; i < count; i++) successors.push(codeText(w[at + 6 + i]));
    if (from !== 0) {
      return until !== 0 ? { code, status, from, until, successors } : { code, status, from, successors };
    }
    return until !== 0 ? { code, status, until, successors } : { code, status, successors };
  }

  // The six digits of a region code, made once each for the first codes met (the lists hold a
  // few thousand), so that the cache stays bounded whatever the numbers checked.
  const codeTexts = new Map();
  const MAX_CODE_TEXTS = 16384;

  function codeText(code) {
    let text = codeTexts.get(code);
    if (text === undefined) {
      text = String(code).padStart(6, '0');
      if (codeTexts.size < MAX_CODE_TEXTS) codeTexts.set(code, text);
    }
    return text;
  }

  // The bits of the records' sets of fields, for the keys of KNOWN_KEYS.
  const BIT_VERDICT = 1 << 5;
  const BIT_GENDER = 1 << 6;
  const BIT_BIRTH_DATE = 1 << 7;
  const BIT_BIRTHPLACE = 1 << 8;
  const BIT_REGION = 1 << 9;
  const BIT_NATIONALITY = 1 << 10;
  const BIT_COUNTRY = 1 << 11;
  const BIT_PROVINCE = 1 << 12;
  const BIT_AREA = 1 << 13;
  const BIT_FORM = 1 << 14;
  const BIT_CATEGORY = 1 << 15;
  const BIT_UPGRADED = 1 << 16;
  const BIT_EXPECTED_CHECK = 1 << 17;
  const BIT_CHECK_DIGIT = 1 << 18;
  const BIT_FOREIGNER = 1 << 19;
  const BIT_PERMIT = 1 << 20;
  const BIT_FAULTS = 1 << 21;
  const BIT_NUMBER = 1 << 22;
  const BITS_FACTS = BIT_GENDER | BIT_BIRTH_DATE | BIT_BIRTHPLACE | BIT_REGION | BIT_NATIONALITY |
    BIT_COUNTRY | BIT_PROVINCE | BIT_AREA | BIT_FORM | BIT_CATEGORY | BIT_UPGRADED |
    BIT_EXPECTED_CHECK | BIT_CHECK_DIGIT | BIT_FOREIGNER | BIT_PERMIT;

  // valueOf for the values each field most often has, small enough for the JavaScript compiler to
  // build into each use: a kept word, a flag, a verdict of kept pieces around the number, faults.
  function keptOr(v, judged) {
    return v >= 0 && v < CHAR_BASE ? kept[v] : valueOf(v, judged);
  }

  function flagOr(v, judged) {
    return v === TRUE_VALUE ? true : v === FALSE_VALUE ? false : valueOf(v, judged);
  }

  function verdictOr(v, judged) {
    if (v >= 0 && v < CHAR_BASE) return kept[v];
    const at = extraAt + EXTRA_BASE - v;
    return v <= EXTRA_BASE && signedWords[at] === EXTRA_PIECES ? piecesAt(at, judged)
      : valueOf(v, judged);
  }

  function faultsOr(v, judged) {
    const at = extraAt + EXTRA_BASE - v;
    return v <= EXTRA_BASE && signedWords[at] === EXTRA_FAULTS ? faultsAt(at) : valueOf(v, judged);
  }

  // A text joined of the pieces of the extra area at `at`.
  function piecesAt(at, judged) {
    const w = signedWords;
    const count = w[at + 1];
    let text = '';
    for (let i = 0; i < count; i++) {
      const piece = w[at + 2 + i];
      text += piece === JUDGED_VALUE ? judged : keptOr(piece, judged);
    }
    return text;
  }

  // The result of the record at `at` (in words of memory) for `input`, its fields stored by name
  // in the engine's order: each store then meets one name, which the engine's JavaScript
  // compiler makes a plain store.
  function buildResult(input, at) {
    const w = signedWords;
    const fields = w[at];
    const v = at + 1;
    let judged = input;
    /** @type {any} */
    let result;
    if (fields & BIT_NUMBER) {
      judged = valueOf(w[v + 22], input);
      result = new CompactResult(input, judged, keptOr(w[v + 1], judged),
        flagOr(w[v + 2], judged), keptOr(w[v + 3], judged), keptOr(w[v + 4], judged));
    } else {
      result = new Result(input, keptOr(w[v + 1], judged), flagOr(w[v + 2], judged),
        keptOr(w[v + 3], judged), keptOr(w[v + 4], judged));
    }
    if (fields & BIT_VERDICT) result.verdict = verdictOr(w[v + 5], judged);
    if (fields & BITS_FACTS) {
      if (fields & BIT_GENDER) result.gender = keptOr(w[v + 6], judged);
      if (fields & BIT_BIRTH_DATE) result.birthDate = valueOf(w[v + 7], judged);
      if (fields & BIT_BIRTHPLACE) result.birthplace = keptOr(w[v + 8], judged);
      if (fields & BIT_REGION) result.region = valueOf(w[v + 9], judged);
      if (fields & BIT_NATIONALITY) result.nationality = valueOf(w[v + 10], judged);
      if (fields & BIT_COUNTRY) result.country = valueOf(w[v + 11], judged);
      if (fields & BIT_PROVINCE) result.province = valueOf(w[v + 12], judged);
      if (fields & BIT_AREA) result.area = valueOf(w[v + 13], judged);
      if (fields & BIT_FORM) result.form = valueOf(w[v + 14], judged);
      if (fields & BIT_CATEGORY) result.category = valueOf(w[v + 15], judged);
      if (fields & BIT_UPGRADED) result.upgraded = valueOf(w[v + 16], judged);
      if (fields & BIT_EXPECTED_CHECK) result.expectedCheck = valueOf(w[v + 17], judged);
      if (fields & BIT_CHECK_DIGIT) result.checkDigit = valueOf(w[v + 18], judged);
      if (fields & BIT_FOREIGNER) result.foreigner = valueOf(w[v + 19], judged);
      if (fields & BIT_PERMIT) result.permit = valueOf(w[v + 20], judged);
    }
    if (fields & BIT_FAULTS) result.faults = faultsOr(w[v + 21], judged);
    return result;
  }

  // The same for keys the quick build does not know: each field by its key's name, in the
  // engine's order (the compacted number after the input).
  function buildResultByName(input, at) {
    const w = signedWords;
    const fields = w[at];
    /** @type {any} */
    const result = new Result1(input);
    let judged = input;
    if (numberKey >= 0 && fields & (1 << numberKey)) {
      judged = result.number = valueOf(w[at + 1 + numberKey], input);
    }
    for (let key = 1; key < keys.length; key++) {
      if (key !== numberKey && fields & (1 << key)) result[names[key]] = valueOf(w[at + 1 + key], judged);
    }
    return result;
  }

  // Reads what a call into the engine wrote at `written`: where its extra values are, and the
  // texts it keeps from now on, each decoded on its own so that it does not hold on to the call's
  // text (the old ones forgotten first when the engine forgot its own before this call). Returns
  // where the first record is, in words.
  function openWritten(written) {
    views();
    if (words[written + 4] !== 0) kept.length = 0;
    extraAt = words[written + 1] >>> 2;
    const textPointer = words[written + 2];
    const keptAt = words[written + 5] >>> 2;
    for (let k = keptAt; k < keptAt + words[written + 6]; k += 3) {
      kept[signedWords[k]] = decodeUtf16(textPointer + 2 * signedWords[k + 1],
        signedWords[k + 2] - signedWords[k + 1]);
    }
    return words[written] >>> 2;
  }

  // Turns the engine's records into `count` plain objects, stored in `out` from `first` on; each
  // opens with its input, which the script has (as it was given when all of them are ASCII).
  function readResults(list, first, count, out, ascii, written) {
    let at = openWritten(written);
    readTexts(words[written + 2], words[written + 3]);
    const size = RECORD_SIZE();
    const build = knownKeys ? buildResult : buildResultByName;
    try {
      for (let r = 0; r < count; r++) {
        const input = list[first + r];
        out[first + r] = build(ascii ? input : asRead(input), at);
        at += size;
      }
    } finally {
      readTexts(0, 0);
    }
  }

  /**
   * The verdict and facts of one number, as the user typed it.
   * @param {string} text
   * @param {CheckOptions} [options]
   * @returns {CheckResult}
   */
  function check(text, options) {
    started();
    if (typeof text !== 'string') throw notText(text);
    judging(options);
    checkLength(text);
    const lengths = lengthsArea(1) >>> 2;
    const size = writeText(text);
    words[lengths] = size;
    const written = engine.quenlor_check(1, size, dayToday, rulesAndKind(),
      leaveOutInput, optionLanguage, optionCompact) >>> 2;
    return readResult(size === text.length ? text : asRead(text), written);
  }

  // The one result the engine wrote at `written`, for `input`: readResults for a single text.
  function readResult(input, written) {
    const at = openWritten(written);
    const units = words[written + 3];
    const build = knownKeys ? buildResult : buildResultByName;
    if (units === 0) return build(input, at);
    readTexts(words[written + 2], units);
    try {
      return build(input, at);
    } finally {
      readTexts(0, 0);
    }
  }

  /**
   * check() for each text, in order, in few calls into the engine.
   * @param {readonly string[]} texts
   * @param {CheckManyOptions} [options]
   * @returns {CheckResult[]}
   */
  function checkMany(texts, options) {
    started();
    const list = textsOf(texts, 'checkMany');
    judging(options, 'check');
    const verdicts = optionVerdicts;
    if (verdicts !== undefined && typeof verdicts !== 'boolean') {
      throw new TypeError('quenlor: verdicts must be true or false, not ' + shown(verdicts));
    }
    for (let i = 0; i < list.length; i++) checkLength(list[i]);
    const leftOut = verdicts === false ? leaveOutVerdict : 0;
    const out = new Array(list.length);
    for (let first = 0; first < list.length;) {
      const count = chunkCount(list, first);
      checkChunk(list, first, count, out, leftOut);
      first += count;
    }
    return out;
  }

  // The results' fields that checkColumns gives as arrays of strings, as its option `strings`
  // names them: fields whose values are texts, each named once.
  function stringFields(strings) {
    if (strings === undefined || strings === null) return [];
    if (!Array.isArray(strings)) {
      throw new TypeError('quenlor: strings must be an array of field names, not ' + shown(strings));
    }
    const allowed = names.filter((name) => !NOT_STRINGS.includes(name));
    const fields = [];
    for (let i = 0; i < strings.length; i++) {
      const name = choice('strings[' + i + ']', strings[i], allowed);
      if (!fields.includes(name)) fields.push(name);
    }
    return fields;
  }
  const NOT_STRINGS = ['input', 'valid', 'foreigner', 'permit', 'faults'];

  // The columns of the engine's column area, in its order: the property and its array type.
  /** @type {[string, Int8ArrayConstructor | Uint8ArrayConstructor | Int32ArrayConstructor][]} */
  const COLUMNS = [['kind', Int8Array], ['valid', Int8Array], ['gender', Int8Array],
    ['birthDate', Int32Array], ['faultCode', Int8Array], ['faultFrom', Uint8Array],
    ['faultTo', Uint8Array], ['regionCode', Int32Array]];

  /**
   * What check() finds for each text as typed arrays, and as strings the fields asked for.
   * @param {readonly string[]} texts
   * @param {ColumnOptions} [options]
   * @returns {any}
   */
  function checkColumns(texts, options) {
    started();
    const list = textsOf(texts, 'checkColumns');
    judging(options, 'columns');
    const strings = stringFields(optionStrings);
    const count = list.length;
    const columns = {
      count, kinds: allKinds.slice(), genders: genders.slice(), faultCodes: faultCodes.slice(),
    };
    const stringColumns = {};
    for (const [name, Type] of COLUMNS) columns[name] = new Type(count);
    for (let first = 0; first < count;) {
      const chunk = chunkCount(list, first);
      const size = writeTexts(list, first, chunk);
      const pointers = engine.quenlor_columns(chunk, size, dayFor(chunk),
        rulesAndKind(), optionCompact) >>> 2;
      views();
      COLUMNS.forEach(([name, Type], i) => {
        columns[name].set(new Type(memory.buffer, words[pointers + i], chunk), first);
      });
      first += chunk;
    }
    if (strings.length > 0) {
      for (let i = 0; i < count; i++) checkLength(list[i]);
      const results = new Array(count);
      const leftOut = strings.includes('verdict') ? 0 : leaveOutVerdict;
      for (let first = 0; first < count;) {
        const chunk = chunkCount(list, first);
        checkChunk(list, first, chunk, results, leftOut);
        first += chunk;
      }
      for (const name of strings) {
        const column = new Array(count);
        for (let i = 0; i < count; i++) {
          const value = results[i][name];
          column[i] = value === undefined ? null : value;
        }
        stringColumns[name] = column;
      }
    }
    columns.strings = stringColumns;
    return columns;
  }

  // Judges list[first] to list[first + count - 1]; the engine's area of one byte a text.
  function validChunk(list, first, count) {
    const size = writeTexts(list, first, count);
    return engine.quenlor_valid(count, size, dayFor(count), rulesAndKind(),
      optionCompact) >>> 0;
  }

  /**
   * Whether the text is a valid number.
   * @param {string} text
   * @param {CheckOptions} [options]
   * @returns {boolean}
   */
  function isValid(text, options) {
    started();
    if (typeof text !== 'string') throw notText(text);
    judging(options);
    const size = writeText(text);
    return engine.quenlor_valid_one(size, dayToday, rulesAndKind(), optionCompact) ===
      1;
  }

  /**
   * One byte a text: 1 where isValid(text, options) is true, else 0.
   * @param {readonly string[]} texts
   * @param {CheckOptions} [options]
   * @returns {Uint8Array}
   */
  function validMany(texts, options) {
    started();
    const list = textsOf(texts, 'validMany');
    judging(options);
    const out = new Uint8Array(list.length);
    for (let first = 0; first < list.length;) {
      const count = chunkCount(list, first);
      const pointer = validChunk(list, first, count);
      out.set(views().subarray(pointer, pointer + count), first);
      first += count;
    }
    return out;
  }

  // A result with the command line's JSON keys, in the same order.
  /**
   * A result with the command line's JSON keys, in the same order.
   * @param {CheckFacts} result
   * @returns {{ [field: string]: unknown }}
   */
  function toCliJson(result) {
    if (result === null || typeof result !== 'object') {
      throw new TypeError('quenlor: toCliJson takes a result of check, not ' + shown(result));
    }
    /** @type {{ [field: string]: unknown }} */
    const json = {};
    for (const name of Object.keys(result)) {
      const index = names.indexOf(name);
      json[index < 0 ? name : keys[index]] = result[name];
    }
    return json;
  }

  /**
   * The length of `text` in bytes of its Big5 (code page 950) form.
   * @param {string} text
   * @returns {number}
   */
  function codePage950Length(text) {
    started();
    if (typeof text !== 'string') throw notText(text);
    return engine.quenlor_length(writeText(text));
  }

  // Unseeded numbers come from a source seeded from the platform's random numbers, seeded again
  // after any call that gave its own seed, so that a seed never makes later numbers predictable.
  let ownSeedNeeded = true;

  function checkSeed(seed) {
    if (seed !== undefined && (!Number.isInteger(seed) || seed < 0 || seed > 0xffffffff)) {
      throw new RangeError('quenlor: seed must be a whole number from 0 to 4294967295, not ' +
        shown(seed));
    }
  }

  function seedFor(seed) {
    if (seed !== undefined) {
      engine.quenlor_seed(seed);
      ownSeedNeeded = true;
    } else if (ownSeedNeeded) {
      engine.quenlor_seed(globalThis.crypto.getRandomValues(new Uint32Array(1))[0]);
      ownSeedNeeded = false;
    }
  }

  function makeNumbers(kind, count, options) {
    started();
    choice('kind', kind, makeKinds);
    if (!Number.isInteger(count) || count < 0 || count > MAX_MAKE_COUNT) {
      throw new RangeError('quenlor: count must be a whole number from 0 to ' + MAX_MAKE_COUNT +
        ', not ' + shown(count));
    }
    judging(options, 'make');
    const seed = optionSeed;
    checkSeed(seed);
    const request = optionRequest;
    const engineKind = makeKinds.indexOf(kind);
    const today = dayToday === CLOCK ? localToday() : dayToday;
    const numbers = [];
    // The request is asked once before any number is drawn, so that a refusal leaves the random
    // source as it was.
    for (let done = 0; done === 0 || done < count; done += CHUNK) {
      const requestSize = writeText(request);
      const chunk = Math.min(CHUNK, count - done);
      if (done === 0) {
        const asked = engine.quenlor_make(engineKind, 0, today, dayCurrent, requestSize);
        if (asked < 0) {
          throw new RangeError('quenlor: ' +
            decodeUtf8(engine.quenlor_numbers() >>> 0, -asked));
        }
        seedFor(seed);
        if (chunk === 0) break;
      }
      const size = engine.quenlor_make(engineKind, chunk, today, dayCurrent, requestSize);
      const text = decodeAscii(engine.quenlor_numbers() >>> 0, size);
      const lines = text.split('\n');
      lines.pop();
      for (const line of lines) numbers.push(line);
    }
    return numbers;
  }

  /**
   * A valid number of `kind`, made up at random (or from the seed) as the options ask.
   * @param {import('./quenlor').MakeKind} kind
   * @param {MakeOptions} [options]
   * @returns {string}
   */
  function make(kind, options) {
    return makeNumbers(kind, 1, options)[0];
  }

  /**
   * `count` valid numbers of `kind`.
   * @param {import('./quenlor').MakeKind} kind
   * @param {number} count
   * @param {MakeOptions} [options]
   * @returns {string[]}
   */
  function makeMany(kind, count, options) {
    return makeNumbers(kind, count, options);
  }

  const quenlor = {
    version, ready, check, checkMany, checkColumns, isValid, validMany, make, makeMany,
    codePage950Length, toCliJson,
  };
  quenlor.default = quenlor;
  return quenlor;
}
