// parseNumber per call, beside strtod on the same texts.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "shell/number_parse.h"

namespace {

// The vector is built on the first call; both users take the reference before their loops, so
// building the strings is not timed.
const std::vector<std::string>& samples() {
  static const std::vector<std::string> texts = {
      "12", "  18  ", "-3.25", "1234567", "2.5E-3", "3.4028235E38", "0.000001", "123456789012345678",
  };
  return texts;
}

void BM_ParseNumber(benchmark::State& state) {
  const auto& texts = samples();
  std::size_t i = 0;
  while (state.KeepRunning()) {
    ParsedNumber parsed = parseNumber(texts[i]);
    benchmark::DoNotOptimize(parsed);
    // Wraps from the eighth text back to the first, so the reported time is an average over the
    // mix, not the cost of one form.
    i = (i + 1) % texts.size();
  }
}
BENCHMARK(BM_ParseNumber);

void BM_Strtod(benchmark::State& state) {
  const auto& texts = samples();
  std::size_t i = 0;
  while (state.KeepRunning()) {
    // strtod skips the leading blanks of "  18  " and stops after the 8; the null end pointer
    // discards where it stopped.
    double value = std::strtod(texts[i].c_str(), nullptr);
    benchmark::DoNotOptimize(value);
    i = (i + 1) % texts.size();
  }
}
BENCHMARK(BM_Strtod);

// Has no strtod counterpart: strtod converts nothing from a text that starts with '&'.
void BM_ParseNumberHexadecimal(benchmark::State& state) {
  const std::string text = "&HFFFF";
  while (state.KeepRunning()) {
    ParsedNumber parsed = parseNumber(text);
    benchmark::DoNotOptimize(parsed);
  }
}
BENCHMARK(BM_ParseNumberHexadecimal);

void BM_ParseNumberFullLine(benchmark::State& state) {
  // The longest line an entry can hold: 255 digits.
  const std::string text(255, '7');
  while (state.KeepRunning()) {
    ParsedNumber parsed = parseNumber(text);
    benchmark::DoNotOptimize(parsed);
  }
}
BENCHMARK(BM_ParseNumberFullLine);

}  // namespace
