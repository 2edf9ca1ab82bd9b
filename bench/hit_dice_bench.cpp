// Rolling hit dice: the largest count a level can ask for (16,777,215
// ten-sided dice, what a level of 16,777,216 or more rolls), and a small
// count for comparison; beside them the same count of ten-sided dice from
// the standard library's minimal generator.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

#include "level/hit_dice.h"

namespace {

void BM_RollHitDice(benchmark::State& state) {
  auto count = static_cast<std::uint32_t>(state.range(0));
  while (state.KeepRunning()) {
    Number total = rollHitDice(count, 10);
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RollHitDice)->Arg(20)->Arg(mostHitDice)->Unit(benchmark::kMillisecond);

void BM_StandardLibraryDice(benchmark::State& state) {
  const auto count = static_cast<std::uint32_t>(state.range(0));
  std::minstd_rand generator;
  std::uniform_int_distribution<int> die(1, 10);
  while (state.KeepRunning()) {
    std::uint64_t total = 0;
    for (std::uint32_t i = 0; i < count; ++i) total += static_cast<std::uint64_t>(die(generator));
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StandardLibraryDice)->Arg(20)->Arg(mostHitDice)->Unit(benchmark::kMillisecond);

}  // namespace
