"""English names of mainland divisions, from their Simplified Chinese names.

A name is split into its proper name and the kind of division it ends in (东城区: 东城 and 区), the
proper name is romanised in Hanyu Pinyin and the kind translated: Dongcheng District. Readings are
taken by word from the pinyin dictionary of the Debian package elpa-pyim-basedict (which knows
单县 as Shan County and 蔚县 as Yu County, where a reading by character would not), then from the
hand-checked list tables/place_readings.tsv, which settles what the dictionary leaves open or gets
wrong for place names (六安 Lu'an, 乐亭 Laoting, the reading of a character outside any word of the
dictionary) and gives the names that places of the mainland's peoples are known by in English
(拉萨 Lhasa, 乌鲁木齐 Ürümqi). A character that neither settles is an error, so that no name is
guessed.

Any generator can romanise names with it:

    readings = place_romanise.Readings.load()
    readings.english("东城区")                 # 'Dongcheng District'
    readings.english("石家庄市", level=2)       # 'Shijiazhuang', a prefecture-level city

Only the standard library is used.
"""

import re
from pathlib import Path

TABLES = Path(__file__).resolve().parent
DEFAULT_DICTIONARY = Path("/usr/share/emacs/site-lisp/elpa-src/pyim-basedict-0.5.4/"
                          "pyim-basedict.pyim")
DEFAULT_READINGS = TABLES / "place_readings.tsv"

# The kinds of division a name ends in, the longest first, and their English. 市 is "City" for a
# county-level city and left out for a prefecture-level one, as English writes Shenzhen.
KINDS = [
    ("自治县", "Autonomous County"),
    ("自治旗", "Autonomous Banner"),
    ("自治州", "Autonomous Prefecture"),
    ("自治区", "Autonomous Region"),
    ("地区", "Prefecture"),
    ("特区", "Special District"),
    ("矿区", "Mining District"),
    ("区", "District"),
    ("县", "County"),
    ("旗", "Banner"),
    ("盟", "League"),
    ("市", "City"),
]

# Levels of a division, for the word 市 takes.
COUNTY_LEVEL = 3
PREFECTURE_LEVEL = 2

INITIAL_VOWELS = ("a", "e", "o")

# Where a banner stands among banners of one name: 科尔沁左翼中旗, Horqin Left Middle Banner.
BANNER_POSITIONS = [
    ("左翼中", "Left Middle"), ("左翼后", "Left Rear"), ("左翼前", "Left Front"),
    ("右翼中", "Right Middle"), ("右翼后", "Right Rear"), ("右翼前", "Right Front"),
    ("左", "Left"), ("右", "Right"), ("前", "Front"), ("中", "Middle"), ("后", "Rear"),
]


class ReadingError(Exception):
    """A name that cannot be romanised from what is known; the message says which part."""


def parse_dictionary(lines):
    """Word to its readings (each a tuple of syllables), from lines of the pyim dictionary:
    `chao-yang 朝阳 潮阳`, syllables joined by hyphens and ü written v."""
    words = {}
    for line in lines:
        if line.startswith(";"):
            continue
        fields = line.split()
        if len(fields) < 2:
            continue
        reading = tuple(fields[0].replace("v", "ü").split("-"))
        for word in fields[1:]:
            readings = words.setdefault(word, [])
            if reading not in readings:
                readings.append(reading)
    return words


class HandList:
    """The hand-checked list: readings of words and characters, whole English names and peoples."""

    def __init__(self):
        self.words = {}
        self.chars = {}
        self.names = {}
        self.peoples = {}


def parse_hand_list(lines, source="place_readings.tsv"):
    """Reads the hand-checked list from lines of tab-separated text: kind, key, value."""
    hand = HandList()
    tables = {"word": hand.words, "char": hand.chars, "name": hand.names,
              "people": hand.peoples}
    for number, line in enumerate(lines, start=1):
        line = line.rstrip("\n")
        if not line.strip() or line.startswith("#"):
            continue
        fields = line.split("\t")
        if len(fields) != 3 or not all(fields):
            raise ReadingError(f"{source}:{number}: expected kind, key and value: {line!r}")
        kind, key, value = fields
        if kind not in tables:
            raise ReadingError(f"{source}:{number}: unknown kind {kind!r}")
        if kind == "char" and len(key) != 1:
            raise ReadingError(f"{source}:{number}: a char reading is of one character")
        if kind in ("word", "char"):
            value = tuple(value.split())
            if len(value) != len(key):
                raise ReadingError(f"{source}:{number}: {key} takes one syllable a character")
        if key in tables[kind]:
            raise ReadingError(f"{source}:{number}: {key} is listed twice")
        tables[kind][key] = value
    return hand


def join_syllables(syllables):
    """Hanyu Pinyin of a proper name: the syllables run together, an apostrophe before one that
    starts with a, e or o (Xi'an, Lu'an), the first letter a capital."""
    text = ""
    for syllable in syllables:
        if text and syllable.startswith(INITIAL_VOWELS):
            text += "'"
        text += syllable
    return text[:1].upper() + text[1:]


class Readings:
    """The dictionary and the hand-checked list together."""

    def __init__(self, words, hand):
        self.words = words
        self.hand = hand
        self._longest = max((len(w) for w in words), default=1)

    @classmethod
    def load(cls, dictionary=DEFAULT_DICTIONARY, readings=DEFAULT_READINGS):
        with open(dictionary, encoding="utf-8") as f:
            words = parse_dictionary(f)
        with open(readings, encoding="utf-8") as f:
            hand = parse_hand_list(f, Path(readings).name)
        return cls(words, hand)

    def word_reading(self, word):
        """The reading of a word of two or more characters, or None where the hand-checked list
        and the dictionary do not settle one: the list first, then the dictionary's only
        reading."""
        if word in self.hand.words:
            return self.hand.words[word]
        readings = self.words.get(word, [])
        if len(readings) == 1:
            return readings[0]
        return None

    def char_reading(self, char):
        if char in self.hand.chars:
            return self.hand.chars[char]
        readings = self.words.get(char, [])
        if len(readings) == 1:
            return readings[0]
        if not readings:
            raise ReadingError(f"{char} has no reading in the dictionary")
        raise ReadingError(f"{char} reads " + " or ".join(r[0] for r in readings)
                           + "; place_readings.tsv must say which")

    def syllables(self, text, context=""):
        """The syllables of a proper name, read by the longest words that have a settled reading
        (each word as long as it can be), a character at a time elsewhere."""
        out = []
        at = 0
        while at < len(text):
            for end in range(min(len(text), at + self._longest), at + 1, -1):
                reading = self.word_reading(text[at:end])
                if reading is not None:
                    out.extend(reading)
                    at = end
                    break
            else:
                try:
                    out.extend(self.char_reading(text[at]))
                except ReadingError as error:
                    raise ReadingError(f"{context or text}: {error}") from None
                at += 1
        return out

    def proper_syllables(self, stem, kind_char="", context=""):
        """The syllables of a proper name, or None where the hand-checked list names it whole; a
        name is read with the character of its kind where the dictionary knows the pair (蔚县 yu
        xian)."""
        if stem in self.hand.names:
            return None
        if stem in self.hand.words:
            return list(self.hand.words[stem])
        if kind_char:
            reading = self.word_reading(stem + kind_char)
            if reading is not None:
                return list(reading[:len(stem)])
        return self.syllables(stem, context)

    def proper_name(self, stem, kind_char="", context=""):
        """The romanised proper name."""
        syllables = self.proper_syllables(stem, kind_char, context)
        return self.hand.names[stem] if syllables is None else join_syllables(syllables)

    def peoples(self, text, name):
        """The English names of the peoples an autonomous division is named for (彝族回族苗族:
        Yi, Hui and Miao), or None when `text` is not wholly such names."""
        found = []
        while text:
            for key in sorted(self.hand.peoples, key=len, reverse=True):
                if text.endswith(key):
                    found.insert(0, self.hand.peoples[key])
                    text = text[:-len(key)]
                    break
            else:
                return None
        if len(found) <= 2:
            return " and ".join(found)
        return ", ".join(found[:-1]) + " and " + found[-1]

    def split_peoples(self, stem, name):
        """An autonomous division's proper name and its peoples: 威宁彝族回族苗族 gives 威宁 and
        Yi, Hui and Miao. The peoples are the longest run of listed names at the end."""
        for cut in range(1, len(stem)):
            peoples = self.peoples(stem[cut:], name)
            if peoples is not None:
                return stem[:cut], peoples
        raise ReadingError(f"{name}: no people of place_readings.tsv ends its name")

    def parts(self, name, level=COUNTY_LEVEL):
        """A division's name in its parts: (stem, syllables, suffix, tail), where the English is
        the stem's syllables joined, or the hand-checked list's name of the stem where syllables
        is None, followed by `tail`, the English of the Chinese `suffix` (" District" for 区,
        " Yi, Hui and Miao Autonomous County" for 彝族回族苗族自治县, "" for the 市 of a
        prefecture-level city). A name the list gives whole is (name, None, "", "")."""
        if name in self.hand.names:
            return name, None, "", ""
        for suffix, kind in KINDS:
            if name.endswith(suffix) and len(name) > len(suffix):
                stem = name[:-len(suffix)]
                break
        else:
            return name, self.proper_syllables(name, context=name), "", ""
        if suffix.startswith("自治"):
            proper, peoples = self.split_peoples(stem, name)
            return (proper, self.proper_syllables(proper, context=name), name[len(proper):],
                    f" {peoples} {kind}")
        if suffix == "旗":
            for position, english in BANNER_POSITIONS:
                if stem.endswith(position) and len(stem) > len(position):
                    proper = stem[:-len(position)]
                    return (proper, self.proper_syllables(proper, context=name),
                            name[len(proper):], f" {english} {kind}")
        tail = "" if suffix == "市" and level == PREFECTURE_LEVEL else f" {kind}"
        return stem, self.proper_syllables(stem, suffix[-1], context=name), suffix, tail

    def english(self, name, level=COUNTY_LEVEL):
        """The English name of one division from its Simplified name: Dongcheng District,
        Weining Yi, Hui and Miao Autonomous County, Shijiazhuang (a prefecture-level city)."""
        stem, syllables, _, tail = self.parts(name, level)
        proper = self.hand.names[stem] if syllables is None else join_syllables(syllables)
        return proper + tail


def has_han(text):
    return re.search(r"[\u3400-\u9fff]", text) is not None
