"""Tests of the county table generator's helpers: python3 -m unittest gen_china_counties_test"""

import shutil
import unittest

import gen_china_counties as gen


class ComposeRowsTest(unittest.TestCase):
    def test_naming_conventions(self):
        names = {
            "130000": "河北省",
            "130100": "石家莊市",
            "130102": "長安區",
            "130121": "井陘縣",
            "130181": "辛集市",
            "142300": "呂梁地區",
            "142301": "孝義市",
            # A prefecture and a prefecture-level city of the same name.
            "231200": "綏化市",
            "231202": "北林區",
            "232300": "綏化地區",
            "232301": "綏化市",
            # A city whose 01 is a district: no heading row, the district named as the others.
            "520200": "六盤水市",
            "520201": "鍾山區",
            "520221": "水城縣",
            # A city without districts gets no heading row.
            "441900": "東莞市",
            "110101": "東城區",
            "110228": "密雲縣",
            "500181": "江津市",
            "500300": "市",
            "460001": "通什市",
            "460100": "海口市",
            "460102": "振東區",
            "429000": "省直轄行政單位",
            "429004": "仙桃市",
        }
        self.assertEqual(gen.compose_rows(names), [
            ("110100", "(市轄區)"),
            ("110101", "東城區"),
            ("110200", "(縣)"),
            ("110228", "密雲縣"),
            ("130100", "石家莊市"),
            ("130101", "石家莊市(市轄區)"),
            ("130102", "石家莊市長安區"),
            ("130121", "井陘縣"),
            ("130181", "辛集市"),
            ("142300", "呂梁地區"),
            ("142301", "孝義市"),
            ("231200", "綏化市"),
            ("231201", "綏化市(市轄區)"),
            ("231202", "綏化市北林區"),
            ("232300", "綏化地區"),
            ("232301", "綏化市(縣級)"),
            ("429000", "省直轄行政單位"),
            ("429004", "仙桃市"),
            ("441900", "東莞市"),
            ("460001", "通什市"),
            ("460100", "海口市"),
            ("460101", "海口市(市轄區)"),
            ("460102", "海口市振東區"),
            ("500100", "(市轄區)"),
            ("500181", "江津市"),
            ("500300", "(市)"),
            ("520200", "六盤水市"),
            ("520201", "六盤水市鍾山區"),
            ("520221", "水城縣"),
        ])


    def test_simplified_headings(self):
        names = {
            "110101": "东城区",
            "110228": "密云县",
            "130100": "石家庄市",
            "130102": "长安区",
            "231200": "绥化市",
            "232300": "绥化地区",
            "232301": "绥化市",
        }
        self.assertEqual(gen.compose_rows(names, gen.SIMPLIFIED), [
            ("110100", "(市辖区)"),
            ("110101", "东城区"),
            ("110200", "(县)"),
            ("110228", "密云县"),
            ("130100", "石家庄市"),
            ("130101", "石家庄市(市辖区)"),
            ("130102", "石家庄市长安区"),
            ("231200", "绥化市"),
            ("232300", "绥化地区"),
            ("232301", "绥化市(县级)"),
        ])


class ComposeBothTest(unittest.TestCase):
    def test_pairs_each_code_with_both_names(self):
        traditional = {"130100": "石家莊市", "130102": "長安區", "110101": "東城區"}
        simplified = {"130100": "石家庄市", "130102": "长安区", "110101": "东城区"}
        self.assertEqual(gen.compose_both(traditional, simplified), [
            ("110100", "(市轄區)", "(市辖区)"),
            ("110101", "東城區", "东城区"),
            ("130100", "石家莊市", "石家庄市"),
            ("130101", "石家莊市(市轄區)", "石家庄市(市辖区)"),
            ("130102", "石家莊市長安區", "石家庄市长安区"),
        ])

    def test_refuses_scripts_that_give_different_rows(self):
        # A city in one script and not in the other would give it a heading row in one only.
        with self.assertRaises(gen.InputError):
            gen.compose_both({"130100": "石家莊市", "130102": "長安區"},
                             {"130100": "石家庄", "130102": "长安区"})
        # A county-level city named after a prefecture-level one in one script only.
        with self.assertRaises(gen.InputError):
            gen.compose_both({"231200": "綏化市", "232300": "綏化地區", "232301": "綏化市"},
                             {"231200": "绥化市", "232300": "绥化地区", "232301": "绥华市"})


class RenderTest(unittest.TestCase):
    def test_codes_out_of_order_are_refused(self):
        # A step is never 0 or negative: the rows' lookups need the codes ascending.
        for codes in ([110101, 110101], [110102, 110101], [0]):
            with self.subTest(codes=codes), self.assertRaises(gen.InputError):
                gen.code_steps(codes)

    def test_codes_names_and_replaced_characters(self):
        rows = [("110100", "(市轄區)", "(市辖区)"), ("110101", "東城區", "东城区"),
                ("659001", "石河子市", "石河子市")]
        text = gen.render(rows, "mca-199912.tsv", "0" * 64)
        # The codes as steps, seven bits a byte, the lowest first: 110100 = 6 * 128 * 128 +
        # 92 * 128 + 20, then 1, then 548900 = 33 * 128 * 128 + 64 * 128 + 36.
        self.assertIn("constexpr std::uint8_t kCodeSteps[] = {\n"
                      "    148, 220, 6, 1, 164, 192, 33,\n};\n", text)
        # One Traditional name a line, each ended by a zero byte, the last line ending the text.
        self.assertIn('constexpr char kNames[] =\n'
                      '    "(市轄區)\\0"  // 110100\n'
                      '    "東城區\\0"  // 110101\n'
                      '    "石河子市\\0";  // 659001\n', text)
        self.assertIn("constexpr ChinaSimplifiedChar kSimplifiedChars[] = {\n"
                      "    {0x5340, 0x533A},  // 區 区\n"
                      "    {0x6771, 0x4E1C},  // 東 东\n"
                      "    {0x8F44, 0x8F96},  // 轄 辖\n"
                      "};\n", text)


class SimplifiedCharsTest(unittest.TestCase):
    def test_lists_each_replaced_character_once_in_code_point_order(self):
        rows = [("110100", "(市轄區)", "(市辖区)"), ("110101", "東城區", "东城区"),
                ("130102", "石家莊市長安區", "石家庄市长安区")]
        self.assertEqual(gen.simplified_chars(rows),
                         [("區", "区"), ("東", "东"), ("莊", "庄"), ("轄", "辖"), ("長", "长")])

    def test_refuses_names_that_no_character_list_gives(self):
        for rows in [
            # One Traditional character written two ways.
            [("430304", "湘潭市嶽塘區", "湘潭市岳塘区"), ("430305", "嶽麓區", "嶽麓区")],
            # Names of different lengths.
            [("110101", "東城區", "东城")],
        ]:
            with self.subTest(rows=rows), self.assertRaises(gen.InputError):
                gen.simplified_chars(rows)


class FixesTest(unittest.TestCase):
    def test_parses_each_kind_and_skips_comments(self):
        fixes = gen.parse_fixes([
            "# comment\n",
            "\n",
            "add\t232300\t绥化地区\n",
            "name\t新干县\t新干縣\n",
            "char\t臺\t台\n",
        ])
        self.assertEqual(fixes.added, {"232300": "绥化地区"})
        self.assertEqual(fixes.names, {"新干县": "新干縣"})
        self.assertEqual(fixes.chars, {"臺": "台"})

    def test_refuses_malformed_lines(self):
        for line in ["add\t23230\t绥化地区", "add\t232300", "rename\ta\tb", "char\t臺臺\t台",
                     "name\t范县\t范縣\textra", "name\t\t范縣"]:
            with self.subTest(line=line), self.assertRaises(gen.InputError):
                gen.parse_fixes([line])

    def test_refuses_a_key_corrected_twice(self):
        with self.assertRaises(gen.InputError):
            gen.parse_fixes(["name\t范县\t范縣", "name\t范县\t範縣"])

    def test_added_row_must_be_missing_from_the_input(self):
        fixes = gen.parse_fixes(["add\t429000\t省直辖行政单位"])
        self.assertEqual(gen.add_rows({"429004": "仙桃市"}, fixes),
                         {"429004": "仙桃市", "429000": "省直辖行政单位"})
        with self.assertRaises(gen.InputError):
            gen.add_rows({"429000": "省直辖行政单位"}, fixes)


class ToTraditionalTest(unittest.TestCase):
    @staticmethod
    def convert(names):
        table = {"范县": "範縣", "烟台市": "煙臺市", "东城区": "東城區"}
        return [table[name] for name in names]

    def test_name_corrections_win_and_char_corrections_apply_to_all(self):
        fixes = gen.parse_fixes(["name\t范县\t范縣", "char\t臺\t台"])
        simplified = {"370600": "烟台市", "410926": "范县", "110101": "东城区"}
        self.assertEqual(gen.to_traditional(simplified, fixes, self.convert),
                         {"370600": "煙台市", "410926": "范縣", "110101": "東城區"})

    def test_a_name_correction_that_matches_nothing_is_an_error(self):
        fixes = gen.parse_fixes(["name\t新干县\t新干縣"])
        with self.assertRaises(gen.InputError):
            gen.to_traditional({"110101": "东城区"}, fixes, self.convert)


@unittest.skipUnless(shutil.which("opencc"), "needs the opencc program")
class RunOpenccTest(unittest.TestCase):
    def test_one_line_out_for_each_name_in(self):
        self.assertEqual(gen.run_opencc(["东城区", "乌鲁木齐市", "岳阳市"]),
                         ["東城區", "烏魯木齊市", "岳陽市"])


class CStringTest(unittest.TestCase):
    def test_quotes_plain_names_and_refuses_the_rest(self):
        self.assertEqual(gen.c_string("(市轄區)"), '"(市轄區)"')
        for text in ['a"b', "a\\b", "a\nb"]:
            with self.subTest(text=text), self.assertRaises(gen.InputError):
                gen.c_string(text)


if __name__ == "__main__":
    unittest.main()
