// How long the engine takes: the verdict of a valid and of an invalid number of each kind (beside
// a copy of the same sentence, the least any writer could do), the birthplace lookup, each
// generator and the code-page-950 conversion (beside glibc's iconv). Run with `make bench`, or
// build/bench/engine_bench --benchmark_filter=Taiwan for one kind.

#include "engine/birth_date.h"
#include "engine/china_place.h"
#include "engine/encoding.h"
#include "engine/make.h"
#include "engine/random.h"
#include "engine/verdict.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <iconv.h>
#include <string>
#include <string_view>

namespace quenlor {
namespace {

// Dates in the verdicts are judged against a fixed day, so that every run does the same work.
constexpr int kToday = 20240315;

Today TodayOfDateNumber(int date_number) {
  return {date_number, date_number / 10000, date_number / 10000 % 100};
}

// Times `work` and `yardstick` in turns, many rounds each, and returns how many times as long
// `work` takes: a ratio that holds however busy the machine is.
template <typename Work, typename Yardstick>
double TimesTheYardstick(Work work, Yardstick yardstick) {
  using Clock = std::chrono::steady_clock;
  Clock::duration work_time{};
  Clock::duration yardstick_time{};
  constexpr int kRounds = 20;
  constexpr int kCalls = 5000;
  for (int round = 0; round < kRounds; ++round) {
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < kCalls; ++i) work();
    const Clock::time_point middle = Clock::now();
    for (int i = 0; i < kCalls; ++i) yardstick();
    work_time += middle - start;
    yardstick_time += Clock::now() - middle;
  }
  return std::chrono::duration<double>(work_time) / std::chrono::duration<double>(yardstick_time);
}

// WriteVerdict into one buffer, as the command line calls it. The counter copy_ratio is how many
// times as long it takes as copying the finished sentence into the same buffer.
void Verdict(benchmark::State& state, const char* number) {
  const Judging judging{TodayOfDateNumber(kToday)};
  const std::string_view text = number;
  char out[kMaxNumberVerdictSize + 1024];
  for (auto _ : state) {
    benchmark::DoNotOptimize(WriteVerdict(text, judging, out).end);
    benchmark::ClobberMemory();
  }
  const std::string sentence = VerdictForInput(text, judging).value_or("");
  state.counters["copy_ratio"] = TimesTheYardstick(
      [&] {
        benchmark::DoNotOptimize(WriteVerdict(text, judging, out).end);
        benchmark::ClobberMemory();
      },
      [&] {
        std::string_view copied = sentence;
        benchmark::DoNotOptimize(copied);
        std::memcpy(out, copied.data(), copied.size());
        benchmark::ClobberMemory();
      });
}

// A valid number, and one that fails an early test, of each kind.
BENCHMARK_CAPTURE(Verdict, Taiwan, "A123456789");
BENCHMARK_CAPTURE(Verdict, TaiwanInvalid, "1A2B345678");
BENCHMARK_CAPTURE(Verdict, HongKong8, "A1234563");
BENCHMARK_CAPTURE(Verdict, HongKong8Invalid, "12345678");
BENCHMARK_CAPTURE(Verdict, HongKong9, "AB9876543");
BENCHMARK_CAPTURE(Verdict, HongKong9Invalid, "AB9876540");
BENCHMARK_CAPTURE(Verdict, Korea, "8001011234560");
BENCHMARK_CAPTURE(Verdict, KoreaInvalid, "8013321234560");
BENCHMARK_CAPTURE(Verdict, China15, "130121491001124");
BENCHMARK_CAPTURE(Verdict, China15Invalid, "13012149100112X");
BENCHMARK_CAPTURE(Verdict, China18, "130102194910011231");
BENCHMARK_CAPTURE(Verdict, China18Invalid, "130102194910011230");
BENCHMARK_CAPTURE(Verdict, Unsupported, "ABC");
// Typed Chinese goes through the code-page conversion before its length is known.
BENCHMARK_CAPTURE(Verdict, ChineseText, "台北市A1234");

void BirthPlace(benchmark::State& state, std::int16_t province, std::int16_t rest) {
  for (auto _ : state) benchmark::DoNotOptimize(ChinaBirthPlaceText(province, rest));
}

BENCHMARK_CAPTURE(BirthPlace, County, 13, 102);
BENCHMARK_CAPTURE(BirthPlace, UnknownCounty, 13, 9999);
BENCHMARK_CAPTURE(BirthPlace, UnknownProvince, 71, 0);

void Make(benchmark::State& state, std::string (*make)()) {
  FixTodayDate(kToday);
  SeedRandom(1);
  for (auto _ : state) benchmark::DoNotOptimize(make());
  FixTodayDate(0);
}

BENCHMARK_CAPTURE(Make, Taiwan, MakeTaiwan);
BENCHMARK_CAPTURE(Make, HongKong, MakeHongKong);
BENCHMARK_CAPTURE(Make, China, MakeChina);
BENCHMARK_CAPTURE(Make, Korea, MakeKorea);

// The yardstick of the conversion: glibc's iconv, one descriptor kept open and one call a
// character, a failed character reset and counted as "?", as the engine once converted.
class IconvCodePage950 {
 public:
  IconvCodePage950() : cd_(iconv_open("CP950", "UTF-8")) {}
  ~IconvCodePage950() { iconv_close(cd_); }
  IconvCodePage950(const IconvCodePage950&) = delete;
  IconvCodePage950& operator=(const IconvCodePage950&) = delete;

  std::string Convert(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
      const auto lead = static_cast<unsigned char>(utf8.front());
      const std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
      if (length == 1 || length > utf8.size()) {
        out += utf8.front();
        utf8.remove_prefix(1);
        continue;
      }
      char buffer[8];
      char* in = const_cast<char*>(utf8.data());
      std::size_t in_left = length;
      char* out_ptr = buffer;
      std::size_t out_left = sizeof buffer;
      if (iconv(cd_, &in, &in_left, &out_ptr, &out_left) == static_cast<std::size_t>(-1)) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        out += '?';
      } else {
        out.append(buffer, out_ptr);
      }
      utf8.remove_prefix(length);
    }
    return out;
  }

 private:
  iconv_t cd_;
};

// ToCodePage950 with the generated table. The counter iconv_ratio is how many times as long
// the iconv yardstick takes for the same text, timed in turns with the table in the same run.
void CodePage950(benchmark::State& state, const char* text) {
  for (auto _ : state) benchmark::DoNotOptimize(ToCodePage950(text));
  IconvCodePage950 yardstick;
  if (yardstick.Convert(text) != ToCodePage950(text)) state.SkipWithError("iconv differs");
  state.counters["iconv_ratio"] =
      1 / TimesTheYardstick([&] { benchmark::DoNotOptimize(ToCodePage950(text)); },
                            [&] { benchmark::DoNotOptimize(yardstick.Convert(text)); });
}

BENCHMARK_CAPTURE(CodePage950, Mixed, "台北市A1234");
BENCHMARK_CAPTURE(CodePage950, Chinese, "中華民國臺灣省台北市大安區");
BENCHMARK_CAPTURE(CodePage950, Lacking, "😀Жé😀Жé");

}  // namespace
}  // namespace quenlor
