// Types of the package `quenlor`: the same for require, import and the classic script's global.

// The unions of the engine's lists (NumberKind, MakeKind, Language, FaultCode, Gender,
// ResidentCategory, MakeOption) are written by the package's build from the engine itself.

/**
 * The kinds of number: Taiwan, Taiwan resident certificate (by today's rules), Hong Kong, Korea,
 * mainland China, old 15-digit mainland and (by today's rules) the mainland's permanent residence
 * ID card of foreigners; in the order of checkColumns' `kinds`.
 */
export type NumberKind = 'tw' | 'tw-resident' | 'hk' | 'kr' | 'cn' | 'cn15' | 'cn-permanent';

/** The holder's gender, in the order of checkColumns' `genders`. */
export type Gender = 'male' | 'female';

/** The holder's category on a resident certificate of the 2021 form. */
export type ResidentCategory = 'foreign-or-stateless' | 'national-without-household' | 'hong-kong-or-macao' | 'mainland';

/** The options of make() that the engine reads, besides the day, the rules and the seed. */
export type MakeOption = 'form' | 'gender' | 'born' | 'place' | 'category' | 'nationality';

/** Today's rules (the default of the package and the command line) or the classic ones (the window's). */
export type Rules = 'classic' | 'current';

/**
 * The kinds that make() makes up: Taiwan, Hong Kong, mainland China (18), Korea and (by today's
 * rules) Taiwan resident certificates and the mainland's permanent residence ID cards.
 */
export type MakeKind = 'tw' | 'tw-resident' | 'hk' | 'kr' | 'cn' | 'cn-permanent';

/**
 * The languages of the verdict: Traditional Chinese (the default, the window's sentences),
 * Simplified Chinese, English and Korean.
 */
export type Language = 'zh-Hant' | 'zh-Hans' | 'en' | 'ko';

/**
 * What is wrong with a number: its length (no kind has it), a position that must be a letter,
 * positions that must be digits, the gender digit, a birth date that does not exist, or the
 * check character; by today's rules also a mainland province that no year's list of codes has
 * (on a permanent residence card, digits 2 and 3 that are none of the 31 provinces), a permanent
 * residence card's nationality that is no country's numeric code, and the mark 9 that a text
 * checked as a permanent residence card lacks. The same in every language.
 */
export type FaultCode = 'length' | 'letter' | 'digits' | 'gender' | 'birth-date' | 'check' | 'region' | 'nationality' | 'mark';

/**
 * One fault: its code and the positions it covers, counted from 1 in bytes of the number's Big5
 * form as the sentence counts them (none for a length fault), and for the check character the
 * one the number should have.
 */
export type Fault =
  | { code: 'length'; has?: undefined; needs?: undefined }
  /**
   * A text checked as one kind (`kind`) of a length that kind has not: the length it has (16383
   * for any longer) and the lengths the kind needs.
   */
  | { code: 'length'; has: number; needs: number[] }
  | { code: Exclude<FaultCode, 'length' | 'check'>; from: number; to: number }
  | { code: 'check'; from: number; to: number; expected: string };

/**
 * A mainland region code as the yearly lists of codes since 1981 have it, in the years from the
 * holder's birth (not before 1984) to today: in use today, since retired or renamed, or in no
 * year's list (under a province that the lists have).
 */
export interface Region {
  /** The six digits. */
  code: string;
  status: 'in-use' | 'retired' | 'unlisted';
  /** The first year the code stood for the place named; absent for an unlisted code. */
  from?: number;
  /** The year it was retired or renamed; absent while in use. */
  until?: number;
  /** The codes in use today that a retired code's area belongs to (its own when renamed). */
  successors: string[];
}

/**
 * What a number says of itself: the fields of `quenlor-cli check --json`, in the same order, with
 * names in camelCase (`birth_date` is `birthDate`, `expected_check` `expectedCheck`,
 * `check_digit` `checkDigit`; one-word names are the same). A plain object: its fields are its
 * own enumerable properties, so JSON.stringify, spreading and deep equality see them all;
 * `toCliJson` gives the command line's names. A field that the number does not carry is absent.
 * Fields added to the command line's JSON appear here as well.
 */
export interface CheckFacts {
  /** The text as given (characters that are not valid UTF-16 as U+FFFD). */
  input: string;
  /** With `compact: true`: the number judged, as compacting left the text. */
  number?: string;
  /** The kind, chosen by the number's length; null for a length no kind has, or "". */
  kind: NumberKind | null;
  /** The verdict is a success sentence; null for "", which is no number. */
  valid: boolean | null;
  /** The rules the number was judged by. */
  rules: Rules;
  /** The language of the verdict (given or not). */
  lang: Language;
  /** Of a valid Taiwan, Korea, mainland or permanent residence card number. */
  gender?: Gender;
  /** Of a valid Korea, mainland or permanent residence card number, as YYYY-MM-DD. */
  birthDate?: string;
  /** Of a valid Taiwan or mainland number, as the sentence words it: 台北市. */
  birthplace?: string;
  /** Of a valid mainland number by today's rules: its region code as the yearly lists have it. */
  region?: Region;
  /** Of a valid permanent residence card: the holder's country as its three-digit code, "840". */
  nationality?: string;
  /** The country that code names, in Traditional Chinese as the sentence words it: 美國. */
  country?: string;
  /** The province of a valid permanent residence card, as the sentence words it: 北京市. */
  province?: string;
  /** The 18-character number that replaces a valid old 15-digit one. */
  upgraded?: string;
  /** The area of a resident certificate, as the sentence words it. */
  area?: string;
  /** The form of a resident certificate. */
  form?: '2021' | 'legacy';
  /** The holder's category on a resident certificate of the 2021 form. */
  category?: ResidentCategory;
  /**
   * The right check character: when it is the number's only fault, and by today's rules also on
   * a valid Korean number whose last digit is not its check digit (checkDigit 'absent-or-wrong').
   */
  expectedCheck?: string;
  /** Korea, by today's rules: whether the last digit is the check digit. */
  checkDigit?: 'valid' | 'absent-or-wrong';
  /** Present (true) for a Korean foreign resident's number. */
  foreigner?: true;
  /** Present (true) for a mainland residence permit of a Hong Kong, Macao or Taiwan resident. */
  permit?: true;
  /** Everything wrong with the number, in the order the sentence names it; empty when valid. */
  faults: Fault[];
  /** Fields that later versions of the command line's JSON add. */
  [field: string]: unknown;
}

/** The facts with the verdict sentence, which comes after `rules`. */
export interface CheckResult extends CheckFacts {
  /** The one sentence, in `lang` (Traditional Chinese by default); "" for the empty text. */
  verdict: string;
}

/** A result under the command line's JSON names (`birth_date`, `expected_check`, ...). */
export type CliJson = { [field: string]: unknown };

/** Each option may be left out; one given as null is taken as left out, every option alike. */
export interface CheckOptions {
  /**
   * The day birth dates are judged against: a Date (its local day, of any realm) or "YYYY-MM-DD".
   * An object that only inherits from Date.prototype is a TypeError. Default: today.
   */
  today?: Date | string;
  /**
   * Default: 'current', today's rules, which also accept the forms issued since; 'classic' gives
   * the answers of the rules the program was designed with, as the window judges.
   */
  rules?: Rules;
  /**
   * The language of the verdicts: a tag as browsers name languages ('en-US', 'zh-TW', 'zh-CN',
   * 'ko-KR' read as 'en', 'zh-Hant', 'zh-Hans', 'ko'), or a list of them in the order of preference
   * (navigator.languages), of which the first the package words is taken, 'zh-Hant' when none
   * is. Default: 'zh-Hant'.
   */
  lang?: Language | string | readonly string[];
  /**
   * true: each text is judged as people write numbers, compacted first: blanks, hyphens and
   * dashes, '/' and brackets around the last character removed, full-width letters and digits
   * made ASCII, letters upper case. The result's `number` is what was judged. Default: false.
   */
  compact?: boolean;
  /**
   * Check every text as this kind whatever its length: a length the kind has not is not valid,
   * with one length fault saying the lengths the text has and the kind needs. Default: the
   * length of each text chooses its kind. check, checkMany, checkColumns, isValid and validMany
   * all take it. A kind that only today's rules know ('tw-resident') with rules 'classic' is a
   * RangeError, as `quenlor-cli check --type tw-resident --rules classic` refuses it.
   */
  kind?: NumberKind;
}

export interface CheckManyOptions extends CheckOptions {
  /** false: the results have no `verdict`, which is then neither worded nor decoded. */
  verdicts?: boolean;
}

/** Each option may be left out; one given as null is taken as left out, every option alike. */
export interface MakeOptions {
  /**
   * 0 to 4294967295: the same seed on the same `today` gives the same numbers as
   * `quenlor-cli make --seed --today`.
   */
  seed?: number;
  /** The day mainland and Korean years of birth are counted back from. Default: today. */
  today?: Date | string;
  /**
   * Default: 'current'. By today's rules 'kr' makes numbers of every century and of foreign
   * residents, and 'tw-resident' (which needs them) makes resident certificate numbers; 'classic'
   * makes the numbers of the rules the program was designed with.
   */
  rules?: Rules;
  /** For 'tw-resident': the form of 2021 (the default) or the older one. */
  form?: '2021' | 'legacy';
  /** The holder's gender: 'tw', 'tw-resident', 'cn', 'kr' and 'cn-permanent'. */
  gender?: Gender;
  /**
   * The birth date, for 'cn', 'kr' and 'cn-permanent': a day "1990-03-07", a year "1990" (or 1990), or a range
   * "FROM..TO" of days or years, inside what the kind can hold by the rules up to `today`.
   */
  born?: string | number;
  /**
   * For 'cn' a county's six-digit code, or a province's two digits or a prefecture's four for a
   * random county under it; for 'cn-permanent' a province's two digits; for 'tw' and
   * 'tw-resident' an area letter.
   */
  place?: string;
  /** For 'tw-resident' of the 2021 form: the holder's category. */
  category?: ResidentCategory;
  /**
   * For 'cn-permanent': the holder's country, its three-digit numeric code of ISO 3166-1 ("840")
   * or its three-letter code ("USA", in either case). Default: any country but China.
   */
  nationality?: string;
}

/** The fields of a result that checkColumns can give as arrays of strings. */
export type StringField = 'number' | 'kind' | 'rules' | 'lang' | 'verdict' | 'gender' | 'birthDate' |
  'birthplace' | 'nationality' | 'country' | 'province' | 'area' | 'form' | 'category' | 'upgraded' | 'expectedCheck' | 'checkDigit';

export interface ColumnOptions<F extends StringField = never> extends CheckOptions {
  /** Fields given as arrays of strings too, under `strings`: a string, or null where a result has none. */
  strings?: readonly F[];
}

/**
 * What check() finds for each text, as columns of numbers: one element a text, in order. Each
 * number names an element of the lists beside the columns, or is -1 (0 for the dates and
 * positions) where the result has no such field.
 */
export interface Columns<F extends StringField = never> {
  /** The number of texts. */
  count: number;
  /** The kinds, genders and fault codes that the columns' numbers name, from 0 on. */
  kinds: NumberKind[];
  genders: Gender[];
  faultCodes: FaultCode[];
  /** The kind (a number of `kinds`), -1 for no kind. */
  kind: Int8Array;
  /** 1 valid, 0 not, -1 for the empty text (which is neither). */
  valid: Int8Array;
  /** The gender of a valid number (a number of `genders`), -1 for none. */
  gender: Int8Array;
  /** The birth date of a valid number as yyyymmdd (19900307), 0 for none. */
  birthDate: Int32Array;
  /** The first fault's code (a number of `faultCodes`), -1 for a number without faults. */
  faultCode: Int8Array;
  /** The first and last positions of the first fault, 0 for none (and for a length fault). */
  faultFrom: Uint8Array;
  faultTo: Uint8Array;
  /** The six-digit region code of a valid mainland number (110101), -1 for none. */
  regionCode: Int32Array;
  /** The fields asked for with the option `strings`. */
  strings: { [field in F]: (string | null)[] };
}

/** The package's version, which is the program's. */
export const version: string;

/**
 * Settles when the engine can be used; it has settled on loading wherever WebAssembly compiles
 * synchronously (Node, workers, Chromium's and Firefox's main threads). Rejects, as every call
 * then throws, when the engine cannot start (a Content-Security-Policy without
 * 'wasm-unsafe-eval'), saying why.
 */
export const ready: Promise<void>;

/** The verdict and facts of one number, as the user typed it. */
export function check(text: string, options?: CheckOptions): CheckResult;

/** check() for each text, in order, in few calls into the engine. */
export function checkMany(texts: readonly string[], options?: CheckOptions & { verdicts?: true }): CheckResult[];
/** The facts of each text without the verdict sentences. */
export function checkMany(texts: readonly string[], options: CheckOptions & { verdicts: false }): CheckFacts[];
export function checkMany(texts: readonly string[], options?: CheckManyOptions): CheckFacts[];

/**
 * The results of check() for each text as typed arrays, for a table or a chart of many numbers:
 * no object is made for a text, and strings only for the fields `strings` asks for.
 */
export function checkColumns<F extends StringField = never>(texts: readonly string[],
  options?: ColumnOptions<F>): Columns<F>;

/** Whether the text is a valid number: check(text, options).valid, without the sentence. */
export function isValid(text: string, options?: CheckOptions): boolean;

/** One byte a text, in order: 1 where isValid(text, options) is true, else 0. */
export function validMany(texts: readonly string[], options?: CheckOptions): Uint8Array;

/**
 * A valid number of `kind`, made up at random (or from `seed`) as the options ask. An order no
 * number can meet (a gender for 'hk', a place the table lacks, a birth date after `today`) is a
 * RangeError naming the option and what it allows; a value of the wrong type a TypeError.
 */
export function make(kind: MakeKind, options?: MakeOptions): string;

/**
 * `count` valid numbers of `kind`: with a seed, those of `quenlor-cli make --count`. At most
 * 10,000,000 in one call.
 */
export function makeMany(kind: MakeKind, count: number, options?: MakeOptions): string[];

/**
 * The length of `text` as the engine counts a number's length: bytes of its Big5 (code page 950)
 * form, two for a Chinese character, one for a character Big5 lacks.
 */
export function codePage950Length(text: string): number;

/** A result with the fields of `quenlor-cli check --json` under their own names, in order. */
export function toCliJson(result: CheckFacts): CliJson;

declare const quenlor: {
  version: typeof version;
  ready: typeof ready;
  check: typeof check;
  checkMany: typeof checkMany;
  checkColumns: typeof checkColumns;
  isValid: typeof isValid;
  validMany: typeof validMany;
  make: typeof make;
  makeMany: typeof makeMany;
  codePage950Length: typeof codePage950Length;
  toCliJson: typeof toCliJson;
};

/** Everything above in one object. */
export default quenlor;

/** A page's classic script `quenlor.js` defines the global `quenlor`. */
export as namespace quenlor;
