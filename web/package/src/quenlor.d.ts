// Types of the package `quenlor`: the same for require, import and the classic script's global.

/**
 * The kinds of number: Taiwan, Taiwan resident certificate (by today's rules), Hong Kong, Korea,
 * mainland China and old 15-digit mainland.
 */
export type NumberKind = 'tw' | 'tw-resident' | 'hk' | 'kr' | 'cn' | 'cn15';

/** The classic rules (the window's and the command line's default) or today's. */
export type Rules = 'classic' | 'current';

/** The kinds that make() makes up: Taiwan, Hong Kong, mainland China (18) and Korea. */
export type MakeKind = 'tw' | 'hk' | 'cn' | 'kr' | 'tw-resident';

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
  /** The verdict is a success sentence; null for "", which is no number. */
  valid: boolean | null;
  /** The rules the number was judged by. */
  rules: Rules;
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
  /** The area of a resident certificate, as the sentence words it. */
  area?: string;
  /** The form of a resident certificate. */
  form?: '2021' | 'legacy';
  /** The holder's category on a resident certificate of the 2021 form. */
  category?: 'foreign-or-stateless' | 'national-without-household' | 'hong-kong-or-macao' | 'mainland';
  /**
   * The right check character: when it is the number's only fault, and by today's rules also on
   * a valid Korean number whose last digit is not its check digit (check_digit 'absent-or-wrong').
   */
  expected_check?: string;
  /** Korea, by today's rules: whether the last digit is the check digit. */
  check_digit?: 'valid' | 'absent-or-wrong';
  /** Present (true) for a Korean foreign resident's number. */
  foreigner?: true;
  /** Present (true) for a mainland residence permit of a Hong Kong, Macao or Taiwan resident. */
  permit?: true;
  /** Fields that later versions of the command line's JSON add. */
  [field: string]: unknown;
}

export interface CheckOptions {
  /** The day birth dates are judged against: a Date (its local day) or "YYYY-MM-DD". Default: today. */
  today?: Date | string;
  /** Default: 'classic'. Today's rules also accept the forms issued since. */
  rules?: Rules;
}

export interface MakeOptions {
  /** 0 to 4294967295: the same seed gives the same numbers as `quenlor-cli make --seed`. */
  seed?: number;
  /** The day mainland and Korean years of birth are counted back from. Default: today. */
  today?: Date | string;
  /**
   * Default: 'classic'. By today's rules 'kr' makes numbers of every century and of foreign
   * residents, and 'tw-resident' (which needs them) makes resident certificate numbers.
   */
  rules?: Rules;
  /** For 'tw-resident': the form of 2021 (the default) or the older one. */
  form?: '2021' | 'legacy';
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
