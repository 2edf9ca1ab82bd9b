// formatNumber per call, beside snprintf("%g") on the same values: the
// numbers a character sheet shows (small whole numbers), and a mix of every
// form (fractions, seven digits, exponents, the extremes of a float).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "shell/number_format.h"

namespace {

const std::vector<Number>& sheetNumbers() {
  static const std::vector<Number> values = {18, 76, 12, 9, 15, 16, 8, 3, 24, 5, 0, -1};
  return values;
}

const std::vector<Number>& everyForm() {
  static const std::vector<Number> values = {
      15, -3, 2.5f, -0.25f, 1234567, 12345678, 0.001f, 1.5e-7f, 1.0f / 3.0f, 3.402823466e38f, 1.4e-45f, 99999992.0f,
  };
  return values;
}

const std::vector<Number>& samples(const benchmark::State& state) {
  return state.range(0) == 0 ? sheetNumbers() : everyForm();
}

void BM_FormatNumber(benchmark::State& state) {
  const auto& values = samples(state);
  std::size_t i = 0;
  while (state.KeepRunning()) {
    std::string text = formatNumber(values[i]);
    benchmark::DoNotOptimize(text);
    i = (i + 1) % values.size();
  }
}
BENCHMARK(BM_FormatNumber)->ArgName("forms")->Arg(0)->Arg(1);

void BM_SnprintfG(benchmark::State& state) {
  const auto& values = samples(state);
  char text[32];
  std::size_t i = 0;
  while (state.KeepRunning()) {
    benchmark::DoNotOptimize(std::snprintf(text, sizeof text, "%g", static_cast<double>(values[i])));
    benchmark::ClobberMemory();
    i = (i + 1) % values.size();
  }
}
BENCHMARK(BM_SnprintfG)->ArgName("forms")->Arg(0)->Arg(1);

}  // namespace
