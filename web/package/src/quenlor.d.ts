// Types of the package `quenlor`: the same for require, import and the classic script's global.

/** The kinds of number: Taiwan, Hong Kong, Korea, mainland China and old 15-digit mainland. */
export type NumberKind = 'tw' | 'hk' | 'kr' | 'cn' | 'cn15';

/** The kinds that make() makes up: Taiwan, Hong Kong, mainland China (18) and Korea. */
export type MakeKind = 'tw' | 'hk' | 'cn' | 'kr';

/**
 * What a number says of itself: the fields of `quenlor-cli check --json`, under the same names.
 * A field that the number does not carry is absent. Fields added to the command line's JSON
 * appear here as well.
 */
export interface CheckResult {
  /** The text as given (characters that are not valid UTF-16 as U+FFFD). */
  input: string;
  /** The kind, chosen by the number's length; null for a length no kind has, or "". */
  kind: NumberKind | null;
  /** The verdict is a success sentence. */
  valid: boolean;
  /** The one Traditional Chinese sentence; "" for the empty text. */
  verdict: string;
  /** Of a valid Taiwan, Korea or mainland number. */
  gender?: 'male' | 'female';
  /** Of a valid Korea or mainland number, as YYYY-MM-DD. */
  birth_date?: string;
  /** Of a valid Taiwan or mainland number, as the sentence words it: 台北市. */
  birthplace?: string;
  /** The 18-character number that replaces a valid old 15-digit one. */
  upgraded?: string;
  /** The right check character, when it is the number's only fault. */
  expected_check?: string;
}

export interface CheckOptions {
  /** The day birth dates are judged against: a Date (its local day) or "YYYY-MM-DD". Default: today. */
  today?: Date | string;
}

export interface MakeOptions {
  /** 0 to 4294967295: the same seed gives the same numbers as `quenlor-cli make --seed`. */
  seed?: number;
  /** The day mainland years of birth are counted back from. Default: today. */
  today?: Date | string;
}

/** The package's version, which is the program's. */
export const version: string;

/**
 * Settles when the engine can be used. In Node it has settled on loading; on a browser's main
 * thread the engine loads asynchronously, and a call before then throws.
 */
export const ready: Promise<void>;

/** The verdict and facts of one number, as the user typed it. */
export function check(text: string, options?: CheckOptions): CheckResult;

/** check() for each text, in order, in one pass through the engine. */
export function checkMany(texts: readonly string[], options?: CheckOptions): CheckResult[];

/** A valid number of `kind`, made up at random (or from `seed`). */
export function make(kind: MakeKind, options?: MakeOptions): string;

/** `count` valid numbers of `kind`: with a seed, those of `quenlor-cli make --count`. */
export function makeMany(kind: MakeKind, count: number, options?: MakeOptions): string[];

/**
 * The length of `text` as the engine counts a number's length: bytes of its Big5 (code page 950)
 * form, two for a Chinese character, one for a character Big5 lacks.
 */
export function codePage950Length(text: string): number;
