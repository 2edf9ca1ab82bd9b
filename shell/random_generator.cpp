#include "shell/random_generator.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/platform.h"

RandomGenerator randomGenerator;

namespace {

// The bits of a value (memcpy: std::bit_cast is missing from some libraries).
template <typename Bits, typename Value>
Bits bitsOf(Value value) {
  static_assert(sizeof(Bits) == sizeof(Value));
  Bits bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// The reseed itself, for a given time of day in seconds.
void reseedFrom(Number seconds) {
  // Bits 48-63 and 32-47 of the time as a double replace bits 8-23 of the
  // state; bits 0-7 carry over from before.
  auto bits = bitsOf<std::uint64_t>(static_cast<double>(seconds));
  auto high = static_cast<std::uint32_t>(bits >> 48) & 0xFFFF;
  auto next = static_cast<std::uint32_t>(bits >> 32) & 0xFFFF;
  randomGenerator.state = ((high ^ next) << 8) | (randomGenerator.state & 0xFF);
}

}  // namespace

Number nextRandom() {
  randomGenerator.state = static_cast<std::uint32_t>((std::uint64_t{randomGenerator.state} * 16598013u + 12820163u) % 16777216u);
  return static_cast<Number>(randomGenerator.state) / 16777216.0f;
}

Number secondsSinceMidnight() {
  TimeOfDay t = platform().timeOfDay();
  long hundredths = ((t.hours * 60L + t.minutes) * 60L + t.seconds) * 100L + t.hundredths;
  // Round hundredths / 100 once to the nearest float: x * 100 is exact in a
  // double, so the neighbours of a first guess can be compared exactly.
  auto target = static_cast<double>(hundredths);
  float best = static_cast<float>(target / 100.0);
  // Its neighbours, one step of the bits of a value that is never negative
  // (std::nextafter would load the maths library for this one call).
  const auto bits = bitsOf<std::uint32_t>(best);
  for (std::uint32_t neighbour : {bits == 0 ? bits : bits - 1, bits + 1}) {
    const auto candidate = bitsOf<float>(neighbour);
    double error = std::fabs(double{candidate} * 100.0 - target);
    double bestError = std::fabs(double{best} * 100.0 - target);
    bool evenTie = error == bestError && (bitsOf<std::uint32_t>(candidate) & 1u) == 0;
    if (error < bestError || evenTie) best = candidate;
  }
  return best;
}

void reseedFromClock() { reseedFrom(secondsSinceMidnight()); }
