// Rolling hit dice: the largest count a level can ask for (16,777,215
// ten-sided dice, what a level of 16,777,216 or more rolls), and a small
// count for comparison.
#include <benchmark/benchmark.h>

#include "level/hit_dice.h"

namespace {

void BM_RollHitDice(benchmark::State& state) {
  auto count = static_cast<std::uint32_t>(state.range(0));
  for (auto _ : state) {
    Number total = rollHitDice(count, 10);
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RollHitDice)->Arg(20)->Arg(mostHitDice)->Unit(benchmark::kMillisecond);

}  // namespace
