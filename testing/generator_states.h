// Generator states chosen by what they give: the tests that pin a roll at a
// rounding edge set the state whose next draw is that edge.
#pragma once

#include <cstdint>

// The state whose nextRandom() moves the generator to `next`, so that the
// draw is next / 16777216. The multiplier is odd, so it has an inverse
// modulo 2^24 (found by Newton's iteration, which doubles the correct bits
// each step).
inline std::uint32_t stateBefore(std::uint32_t next) {
  constexpr std::uint64_t multiplier = 16598013;
  constexpr std::uint64_t increment = 12820163;
  constexpr std::uint64_t modulus = 16777216;
  std::uint64_t inverse = multiplier;
  for (int i = 0; i < 5; ++i) inverse = inverse * ((2 + modulus - multiplier * inverse % modulus) % modulus) % modulus;
  return static_cast<std::uint32_t>((next + modulus - increment) % modulus * inverse % modulus);
}
