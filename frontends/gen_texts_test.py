"""Tests of gen_texts.py: the real texts load, and what it writes is escaped for its language."""

import copy
import json
import tempfile
import unittest
from pathlib import Path

import gen_texts

TEXTS = Path(__file__).resolve().parent / "texts.json"


class LoadTest(unittest.TestCase):
    def test_the_version_and_the_title_are_filled_in(self):
        texts = gen_texts.load(TEXTS, "9.1")
        self.assertEqual(texts["title"], "Quenlor v9.1")
        self.assertIn("Quenlor v9.1", texts["start_text"])
        self.assertFalse(any("{" in line for line in texts["start_text"]))
        for tag, words in texts["languages"].items():
            with self.subTest(tag):
                self.assertIn("Quenlor v9.1", words["start_text"])

    def test_the_window_language_is_completed_with_the_texts_at_the_top(self):
        texts = gen_texts.load(TEXTS, "3.0")
        words = texts["languages"][texts["language"]]
        for key in ("captions", "names", "buttons", "cut_message", "start_text"):
            self.assertEqual(words[key], texts[key])
        self.assertEqual(words["kinds"], {kind["kind"]: kind["label"] for kind in texts["kinds"]})

    def test_faults_of_shape_are_refused(self):
        good = json.loads(TEXTS.read_text(encoding="utf-8"))
        cases = [
            ("a two-letter access key", lambda t: t["buttons"]["btnCut"].update(key="XY")),
            ("a blank among the characters", lambda t: t["key_filter"].update(characters="0 1")),
            ("an unknown control", lambda t: t["key_filter"].update(controls=["Alt+F4"])),
            ("no {number} in the Cut message", lambda t: t.update(cut_message="已經")),
            ("a missing caption", lambda t: t["captions"].pop("gbxShow")),
            ("a limit of nothing", lambda t: t.update(max_id_bytes=0)),
            ("a colour beyond 255", lambda t: t["colours"]["gbxId"].update(text=[256, 0, 0])),
            ("a colour of no role", lambda t: t["colours"]["gbxId"].update(border=[0, 0, 0])),
            ("a window without a height", lambda t: t["window_size"].update(height=None)),
            ("a paste bound below the limit", lambda t: t.update(longest_pasted_bytes=17)),
            ("an unknown window language", lambda t: t.update(language="fr")),
            ("the window's language with captions of its own",
             lambda t: t["languages"]["zh-Hant"].update(captions=t["captions"])),
            ("a language without its Cut message",
             lambda t: t["languages"]["en"].pop("cut_message")),
            ("a language without its switch label", lambda t: t["languages"]["en"].pop("switch")),
            ("a language's caption missing",
             lambda t: t["languages"]["zh-Hans"]["captions"].pop("gbxMake")),
            ("two buttons on one key",
             lambda t: t["languages"]["en"]["buttons"]["btnCut"].update(key="C")),
            ("kinds out of the registry's order",
             lambda t: t["languages"]["en"].update(kinds={"hk": "Hong Kong", "tw": "Taiwan",
                                                          "cn": "Mainland China", "kr": "Korea"})),
            ("a language without one of the page's texts",
             lambda t: t["languages"]["en"]["page"].pop("copied")),
            ("a page text without its place",
             lambda t: t["languages"]["zh-Hans"]["page"].update(list_counts="共 {total} 个")),
            ("the page's kinds out of order",
             lambda t: t["languages"]["en"]["page"]["kinds"].pop("tw")),
            ("a kind's rule left out of the panel",
             lambda t: t["languages"]["en"]["page"]["about_kinds"].pop("kr")),
            ("an engine notice without its reason",
             lambda t: t["languages"]["en"].update(engine_failed="The engine failed.")),
            ("a start text without tabs",
             lambda t: t["languages"]["en"].update(start_text=["Quenlor"])),
        ]
        for name, spoil in cases:
            with self.subTest(name), tempfile.TemporaryDirectory() as folder:
                texts = copy.deepcopy(good)
                spoil(texts)
                path = Path(folder, "texts.json")
                path.write_text(json.dumps(texts, ensure_ascii=False), encoding="utf-8")
                with self.assertRaises(gen_texts.TextsError):
                    gen_texts.load(path, "3.0")


class RenderTest(unittest.TestCase):
    def setUp(self):
        self.texts = gen_texts.load(TEXTS, "3.0")

    def test_cpp_strings_escape_quotes_backslashes_and_tabs(self):
        self.assertEqual(gen_texts.cpp_string('a"b\\c\td\n台'), '"a\\"b\\\\c\\td\\n台"')

    def test_the_header_holds_every_start_line_and_kind(self):
        header = gen_texts.render_cpp(self.texts)
        self.assertIn('inline constexpr char kTitle[] = "Quenlor v3.0";', header)
        self.assertIn('{"hk", "香港 (Hong Kong)"},', header)
        self.assertEqual(header.count("\\t\\t"), 5)

    def test_the_page_is_filled_and_escaped(self):
        texts = copy.deepcopy(self.texts)
        texts["title"] = "A & <B>"
        html = gen_texts.render_html(
            "<title>{{title}}</title><button>{{buttons.btnMake}}</button>{{start_text.rows}}", texts)
        self.assertEqual(html, '<title>A &amp; &lt;B&gt;</title><button>產生<span class="key">(<u>M</u>)</span></button>22')

    def test_a_caption_underlines_its_access_key_or_brackets_it(self):
        cases = [
            ({"caption": "Check", "key": "C"}, "<u>C</u>heck"),
            ({"caption": "Cut", "key": "T"}, "Cu<u>t</u>"),
            ({"caption": "檢查", "key": "C"}, '檢查<span class="key">(<u>C</u>)</span>'),
            ({"caption": "A&B", "key": "X"}, 'A&amp;B<span class="key">(<u>X</u>)</span>'),
        ]
        for button, html in cases:
            with self.subTest(button["caption"]):
                self.assertEqual(gen_texts.button_html(button), html)

    def test_the_switch_links_each_language_by_its_address(self):
        html = gen_texts.render_html("{{language_links}}", self.texts)
        self.assertEqual(html.count("<a "), len(self.texts["languages"]))
        self.assertIn('<a href="#lang=en" lang="en" hreflang="en" aria-label="English" '
                      'title="English">EN</a>', html)
        self.assertEqual(html.count('aria-current="true"'), 1)
        self.assertIn('lang="zh-Hant" hreflang="zh-Hant" aria-label="繁體中文" title="繁體中文" '
                      'aria-current="true">繁</a>', html)

    def test_an_unknown_place_in_the_page_is_refused(self):
        with self.assertRaises(gen_texts.TextsError):
            gen_texts.render_html("{{captions.nothing}}", self.texts)

    def test_the_colours_are_the_same_in_the_header_and_the_style(self):
        header = gen_texts.render_cpp(self.texts)
        style = gen_texts.render_css(self.texts)
        self.assertIn("inline constexpr Colour kGbxIdText = {145, 0, 145};", header)
        self.assertIn("  --gbxId-text: rgb(145, 0, 145);", style)
        self.assertEqual(header.count("inline constexpr Colour "), style.count("  --"))

    def test_the_script_defines_the_texts(self):
        script = gen_texts.render_js(self.texts)
        body = script[script.index("Object.freeze(") + len("Object.freeze("):script.rindex(");")]
        self.assertEqual(json.loads(body), self.texts)


if __name__ == "__main__":
    unittest.main()
