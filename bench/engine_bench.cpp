// How long the engine takes: the verdict of a valid and of an invalid number of each kind, the
// birthplace lookup and each generator. Run with `make bench`, or build/bench/engine_bench
// --benchmark_filter=Taiwan for one kind.

#include "engine/birth_date.h"
#include "engine/china_place.h"
#include "engine/make.h"
#include "engine/random.h"
#include "engine/verdict.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <string>

namespace quenlor {
namespace {

// Dates in the verdicts are judged against a fixed day, so that every run does the same work.
constexpr int kToday = 20240315;

void Verdict(benchmark::State& state, const char* number) {
  FixTodayDate(kToday);
  for (auto _ : state) benchmark::DoNotOptimize(VerdictForInput(number));
  FixTodayDate(0);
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

}  // namespace
}  // namespace quenlor
