"""Tests of the English place names' generator and romaniser: python3 -m unittest
gen_china_english_test"""

import unittest

import gen_china_english as gen
import place_romanise as romanise

DICTIONARY = """\
;; a few words of the pyim dictionary
chao-yang 朝阳 潮阳
zhao-yang 朝阳
chao 朝
zhao 朝
chao-yang-qu 朝阳区
dong-cheng 东城
shi-jia-zhuang 石家庄
yu-xian 蔚县
wei 蔚
yu 蔚
le-ting 乐亭
liu-an 六安
lu-an 六安
wei-ning 威宁
chang 长
zhang 长
an 安
zi 子
zhang-zi 长子
xian 县
lv 吕
liang 梁
ke-er-qin 科尔沁
""".splitlines()

HAND = """\
# peoples, words and names
people\t彝族\tYi
people\t回族\tHui
people\t苗族\tMiao
word\t乐亭\tlao ting
word\t六安\tlu an
char\t长\tchang
name\t拉萨\tLhasa
name\t科尔沁\tHorqin
""".splitlines()


def readings():
    return romanise.Readings(romanise.parse_dictionary(DICTIONARY),
                             romanise.parse_hand_list(HAND))


class RomaniseTest(unittest.TestCase):
    def test_names_by_word_and_kind(self):
        r = readings()
        cases = {
            ("东城区", romanise.COUNTY_LEVEL): "Dongcheng District",
            # The dictionary's word with the kind settles 朝阳's reading.
            ("朝阳区", romanise.COUNTY_LEVEL): "Chaoyang District",
            # One character read with its kind: 蔚县 is yu xian, not wei.
            ("蔚县", romanise.COUNTY_LEVEL): "Yu County",
            # The hand list overrides the dictionary's only reading, and settles two.
            ("乐亭县", romanise.COUNTY_LEVEL): "Laoting County",
            ("六安市", romanise.PREFECTURE_LEVEL): "Lu'an",
            ("六安市", romanise.COUNTY_LEVEL): "Lu'an City",
            ("石家庄市", romanise.PREFECTURE_LEVEL): "Shijiazhuang",
            ("长安区", romanise.COUNTY_LEVEL): "Chang'an District",
            ("吕梁地区", romanise.PREFECTURE_LEVEL): "Lüliang Prefecture",
            ("威宁彝族回族苗族自治县", romanise.COUNTY_LEVEL):
                "Weining Yi, Hui and Miao Autonomous County",
            ("拉萨市", romanise.PREFECTURE_LEVEL): "Lhasa",
            ("科尔沁左翼中旗", romanise.COUNTY_LEVEL): "Horqin Left Middle Banner",
        }
        for (name, level), english in cases.items():
            with self.subTest(name=name, level=level):
                self.assertEqual(r.english(name, level), english)

    def test_apostrophe_before_a_vowel_syllable(self):
        self.assertEqual(romanise.join_syllables(["xi", "an"]), "Xi'an")
        self.assertEqual(romanise.join_syllables(["dong", "e"]), "Dong'e")
        self.assertEqual(romanise.join_syllables(["e", "er", "duo", "si"]), "E'erduosi")
        self.assertEqual(romanise.join_syllables(["xin", "gan"]), "Xingan")

    def test_unsettled_character_is_an_error(self):
        # 朝 alone reads chao or zhao, and the hand list does not say.
        with self.assertRaisesRegex(romanise.ReadingError, "朝 reads chao or zhao"):
            readings().english("朝县")
        with self.assertRaisesRegex(romanise.ReadingError, "no reading"):
            readings().english("鑫县")

    def test_hand_list_is_checked(self):
        for line in ["word\t六安\tlu", "char\t长安\tchang an", "people\t彝族",
                     "sound\t六\tlu"]:
            with self.subTest(line=line), self.assertRaises(romanise.ReadingError):
                romanise.parse_hand_list([line])
        with self.assertRaisesRegex(romanise.ReadingError, "twice"):
            romanise.parse_hand_list(["name\t拉萨\tLhasa", "name\t拉萨\tLasa"])


class EnglishRowsTest(unittest.TestCase):
    def test_rows_in_the_county_tables_order(self):
        divisions = {
            "110000": "北京市",
            "110101": "东城区",
            "130000": "河北省",
            "130100": "石家庄市",
            "130102": "长安区",
            "142300": "吕梁地区",
        }
        self.assertEqual(gen.english_rows(divisions, readings()), [
            ("110100", ""),  # the municipality's heading (市辖区)
            ("110101", "Dongcheng District"),
            ("130100", "Shijiazhuang"),
            ("130101", ""),  # the city's own heading, 石家庄市(市辖区)
            ("130102", "Chang'an District"),
            ("142300", "Lüliang Prefecture"),
        ])

    def test_packed_names_read_back(self):
        divisions = {
            "130000": "河北省",
            "130100": "石家庄市",
            "130102": "长安区",
            "130103": "长子区",   # 长 read otherwise than in the other names: stored whole
            "130104": "安长区",
            "130200": "拉萨市",   # a name the hand list gives: stored whole
            "130201": "威宁彝族回族苗族自治县",
            "140000": "山西省",
            "142300": "吕梁地区",
        }
        r = readings()
        rows = gen.english_rows(divisions, r)
        packed = gen.pack(divisions, rows, r)
        self.assertEqual(gen.unpack(packed, gen.own_names(divisions)), rows)
        self.assertEqual([code for code, _ in packed.exceptions], ["130103", "130200"])
        self.assertIn(("区", " District"), packed.tails)
        self.assertIn(("彝族回族苗族自治县", " Yi, Hui and Miao Autonomous County"), packed.tails)
        # Each character once, in the order the stems first show it.
        self.assertEqual([packed.syllables[n] for n in packed.readings],
                         ["shi", "jia", "zhuang", "chang", "an", "wei", "ning", "lü", "liang"])

    def test_every_unreadable_name_reported(self):
        divisions = {"110000": "北京市", "110101": "朝县", "110102": "鑫县"}
        with self.assertRaises(romanise.ReadingError) as raised:
            gen.english_rows(divisions, readings())
        self.assertIn("朝县", str(raised.exception))
        self.assertIn("鑫县", str(raised.exception))


if __name__ == "__main__":
    unittest.main()
