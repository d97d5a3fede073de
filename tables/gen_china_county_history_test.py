"""Tests of the county history generator's helpers:
python3 -m unittest gen_china_county_history_test"""

import unittest

import gen_china_county_history as gen

HEADER = "代码,一级行政区,二级行政区,名称,级别,状态,启用时间,变更/弃用时间,新代码\n"


def records(*lines):
    return gen.read_records([HEADER] + [line + "\n" for line in lines])


class ReadRecordsTest(unittest.TestCase):
    def test_links_take_the_end_year_unless_they_name_one(self):
        (record,) = records("130124,河北省,石家庄市,栾城县,县级,弃用,1986,2014,130108[2001];130111")
        self.assertEqual(record.new_codes, [("130108", 2001), ("130111", 2014)])

    def test_rejects_what_the_table_cannot_hold(self):
        for line in ("11010,北京市,直辖,东城区,县级,在用,1981,,",  # five digits
                     "110101,北京市,直辖,东城区,县级,弃用,1981,,",  # retired without a year
                     "110101,北京市,直辖,东城区,县级,在用,1981,2010,",  # in use with one
                     "110101,北京市,直辖,东城区,县级,弃用,1990,1990,",  # no year in use
                     "110101,北京市,直辖,东城区,县级,弃用,1981,2010,11010x"):
            with self.subTest(line=line), self.assertRaises(gen.InputError):
                records(line)

    def test_two_records_of_a_code_may_not_overlap(self):
        with self.assertRaises(gen.InputError):
            records("511402,四川省,眉山市,东坡区,县级,在用,1997,,",
                    "511402,四川省,涪陵市,枳城区,县级,变更,1995,1998,500102")


class SuccessorsTodayTest(unittest.TestCase):
    def setUp(self):
        self.records = records(
            "110101,北京市,直辖,东城区,县级,在用,1981,,",
            "110103,北京市,直辖,崇文区,县级,弃用,1981,2010,110101",
            # A chain: county, then a district that was itself merged.
            "130121,河北省,石家庄市,井陉县,县级,弃用,1983,1990,130107",
            "130107,河北省,石家庄市,井陉矿区,县级,弃用,1990,2001,130108",
            "130108,河北省,石家庄市,裕华区,县级,在用,2001,,",
            # Renamed: the link is its own code, which another record holds now.
            "120110,天津市,直辖,东郊区,县级,变更,1981,1992,120110",
            "120110,天津市,直辖,东丽区,县级,在用,1992,,",
            # Divided, one part in another year.
            "130124,河北省,石家庄市,栾城县,县级,弃用,1986,2014,130108[2001];130111",
            "130111,河北省,石家庄市,栾城区,县级,在用,2014,,",
        )
        self.codes = gen.by_code(self.records)

    def successors(self, code, start):
        (record,) = [r for r in self.records if r.code == code and r.start == start]
        return gen.successors_today(record, self.codes)

    def test_followed_to_the_codes_in_use_today(self):
        self.assertEqual(self.successors("110103", 1981), ["110101"])
        self.assertEqual(self.successors("130121", 1983), ["130108"])
        self.assertEqual(self.successors("120110", 1981), ["120110"])
        self.assertEqual(self.successors("130124", 1986), ["130108", "130111"])

    def test_a_record_in_use_has_none(self):
        self.assertEqual(self.successors("110101", 1981), [])

    def test_a_link_to_a_code_without_records_is_an_error(self):
        (record,) = records("110103,北京市,直辖,崇文区,县级,弃用,1981,2010,110199")
        with self.assertRaises(gen.InputError):
            gen.successors_today(record, gen.by_code([record]))


class LinkedRowsTest(unittest.TestCase):
    def test_the_rows_of_successors_and_predecessors_in_order_of_code(self):
        old = gen.OldNames([("110101", "東城區", "东城区"), ("110103", "崇文區", "崇文区"),
                            ("110224", "大興縣", "大兴县")])
        rows = records("110101,北京市,直辖,东城区,县级,在用,1981,,",
                       "110103,北京市,直辖,崇文区,县级,弃用,1981,2010,110101",
                       "110224,北京市,直辖,大兴县,县级,弃用,1981,2001,110115",
                       "110115,北京市,直辖,大兴区,县级,在用,2001,,")
        predecessors = {"110101": {"110103"}, "110115": {"110224"}}
        by_code = {row.code: row for row in rows}
        daxing, dongcheng, chongwen = by_code["110115"], by_code["110101"], by_code["110103"]
        self.assertEqual(gen.linked_rows(daxing, [], predecessors, old), [2])
        self.assertEqual(gen.linked_rows(dongcheng, [], predecessors, old), [1])
        self.assertEqual(gen.linked_rows(chongwen, ["110101"], predecessors, old), [0])
        # A code that no 1999 row has links to none.
        self.assertEqual(gen.linked_rows(daxing, [], {"110115": {"110199"}}, old), [])


class RecordAtTest(unittest.TestCase):
    def test_in_use_then_the_last_before_then_the_first(self):
        rows = records("511402,四川省,涪陵市,枳城区,县级,变更,1995,1997,500102",
                       "511402,四川省,眉山市,东坡区,县级,在用,2000,,")
        self.assertEqual(gen.record_at(rows, 1996).name, "枳城区")
        self.assertEqual(gen.record_at(rows, 1998).name, "枳城区")
        self.assertEqual(gen.record_at(rows, 2024).name, "东坡区")
        self.assertEqual(gen.record_at(rows, 1990).name, "枳城区")


class PrefectureIndexTest(unittest.TestCase):
    def test_the_record_of_the_prefecture_named_in_its_years(self):
        rows = records("421000,湖北省,荆沙市,荆沙市,地级,变更,1994,1996,421000",
                       "421000,湖北省,荆州市,荆州市,地级,在用,1996,,",
                       "421002,湖北省,荆沙市,沙市区,县级,变更,1994,1996,421002",
                       "421002,湖北省,荆州市,沙市区,县级,在用,1996,,",
                       "110101,北京市,直辖,东城区,县级,在用,1981,,")
        codes = gen.by_code(rows)
        found = {(r.code, r.start): gen.prefecture_index(r, codes) for r in rows}
        self.assertEqual(found, {("421000", 1994): 0, ("421000", 1996): 0, ("421002", 1994): 1,
                                 ("421002", 1996): 2, ("110101", 1981): 0})


class OldNamesTest(unittest.TestCase):
    def setUp(self):
        self.old = gen.OldNames([("130102", "石家莊市長安區", "石家庄市长安区"),
                                 ("130121", "井陘縣", "井陉县"),
                                 ("140102", "太原市長安區", "太原市长安区")])

    def test_the_row_of_the_same_code_first(self):
        self.assertEqual(self.old.find("130102", "長安區", "长安区"), (0, 3))

    def test_else_the_nearest_row_with_the_name(self):
        self.assertEqual(self.old.find("140199", "長安區", "长安区"), (2, 3))
        self.assertEqual(self.old.find("130103", "長安區", "长安区"), (0, 3))

    def test_both_scripts_must_match(self):
        self.assertIsNone(self.old.find("130102", "長安區", "长安县"))
        self.assertIsNone(self.old.find("130102", "新區", "新区"))

    def test_a_stem_of_the_nearest_row_with_another_ending(self):
        self.assertEqual(self.old.find_stem("130121", "井陘礦區", "井陉矿区"), None)
        self.assertEqual(self.old.find_stem("130121", "井陘區", "井陉区"), (1, 0))
        self.assertEqual(self.old.find_stem("140103", "長安縣", "长安县"), (2, 3))
        self.assertEqual(self.old.find_stem("130103", "安縣", "安县"), (0, 5))
        # Both scripts must match, and a name of one character has no stem.
        self.assertIsNone(self.old.find_stem("130121", "井陘區", "井径区"))
        self.assertIsNone(self.old.find_stem("130121", "區", "区"))


class NumbersTest(unittest.TestCase):
    def test_varint_and_zigzag(self):
        self.assertEqual(gen.varint(0), [0])
        self.assertEqual(gen.varint(127), [127])
        self.assertEqual(gen.varint(128), [0x80, 1])
        self.assertEqual(gen.varint(110101), [0x95, 0xDC, 0x06])
        self.assertEqual([gen.zigzag(v) for v in (0, -1, 1, -2, 2)], [0, 1, 2, 3, 4])
        with self.assertRaises(gen.InputError):
            gen.varint(-1)

    def test_successors_as_places_among_the_codes_in_use(self):
        in_use = [110101, 110102, 110105, 130108, 130111]
        cases = (
            (110103, ["110101"], [1, 3]),  # two places back from where 110103 would stand
            (110105, ["110105"], [1, 0]),  # renamed: its own code, at its own place
            (130124, ["130108", "130111"], [2, 3, 0]),  # the second right after the first
            (110201, ["110101", "130111"], [2, 5, 3]),  # three back, then three between
            (110103, [], [0]),  # abolished
        )
        for code, successors, expected in cases:
            with self.subTest(code=code, successors=successors):
                self.assertEqual(gen.successor_bytes(code, successors, in_use), expected)


class ReplacedCharsTest(unittest.TestCase):
    def test_only_where_the_1999_list_does_not_replace_alike(self):
        county_rows = [("110101", "東城區", "东城区"), ("110102", "西城區", "西城区")]
        chars = {"東": "东", "區": "区", "西": "西", "縣": "县", "城": "城"}
        self.assertEqual(gen.replaced_chars(chars, county_rows), [("縣", "县")])
        # A character the 1999 list replaces but a new name keeps is listed as kept.
        chars = {"東": "東", "區": "区"}
        self.assertEqual(gen.replaced_chars(chars, county_rows), [("東", "東")])


if __name__ == "__main__":
    unittest.main()


class EnglishNamesTest(unittest.TestCase):
    def setUp(self):
        import place_romanise as romanise
        self.romanise = romanise
        hand = romanise.HandList()
        hand.words.update({"巴中": ("ba", "zhong"), "大兴": ("da", "xing")})
        self.readings = romanise.Readings({}, hand)
        self.old = gen.OldNames([("110101", "東城區", "东城区"), ("513701", "巴中市", "巴中市")])
        self.old_english = ["Dongcheng District", "Bazhong City"]
        self.traditional = {"东城区": "東城區", "巴中市": "巴中市", "大兴区": "大興區",
                            "北京市": "北京市", "崇文区": "崇文區"}

    def english(self, *lines):
        return gen.english_names(records(*lines), self.traditional, self.old, self.old_english,
                                 self.readings)

    def test_stored_only_where_the_1999_row_does_not_name_the_record(self):
        self.assertEqual(self.english(
            "110000,北京市,,北京市,省级,在用,1981,,",  # a province: the province list names it
            "110101,北京市,直辖,东城区,县级,在用,1981,,",  # the 1999 row whole
            "110115,北京市,直辖,大兴区,县级,在用,2001,,",  # created since
            # The prefecture-level city of a county-level city's name: not "Bazhong City".
            "511900,四川省,,巴中市,地级,在用,2000,,",
        ), [("110115", "大兴区", "Daxing District"), ("511900", "巴中市", "Bazhong")])

    def test_a_name_without_a_settled_reading_is_an_error_naming_it(self):
        with self.assertRaisesRegex(self.romanise.ReadingError, "崇文区"):
            self.english("110103,北京市,直辖,崇文区,县级,弃用,1981,2010,110101")

    def test_stored_as_the_engine_does_not_read_it_from_the_county_table(self):
        tails = {"区": " District", "市": " City", "矿区": " Mining District"}
        chars = {"大": "da", "兴": "xing", "巴": "ba", "中": "zhong", "石": "shi"}
        self.assertEqual(gen.stored_english([
            ("110115", "大兴区", "Daxing District"),  # read from the county table's syllables
            ("110116", "大兴区", "Taxing District"),  # another reading: the proper name
            ("140203", "矿区", "Kuang District"),  # the ending alone is no ending
            ("150205", "石拐矿区", "Shiguai Mining District"),  # 拐 unknown; the longest ending
            ("511900", "巴中市", "Bazhong"),  # a prefecture-level city's 市 adds nothing
            ("511901", "巴中市", "Bazhong City"),
            ("533103", "芒市", "Mangshi"),  # no " City": whole
            ("460321", "西沙、南沙、中沙群岛", "Xisha, Nansha and Zhongsha Islands"),
        ], tails, chars), ["", "Taxing", "Kuang", "Shiguai", "", "", "=Mangshi",
                           "Xisha, Nansha and Zhongsha Islands"])
