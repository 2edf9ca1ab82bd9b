/*
 * Pins the random sequence and the reseeding from the clock to exact values. The tests work on the
 * one global generator state, so the expected draws rely on its starting value of 327680, and the
 * order of draws and reseeds within a test matters.
 */
#include "shell/random_generator.h"

#include <gtest/gtest.h>

#include <cmath>

#include "shell/number_format.h"
#include "testing/screen_testing.h"

namespace {

class RandomGeneratorTest : public ScreenTest {};

TEST_F(RandomGeneratorTest, StartSequence) {
  // Exact comparison works because a state below 2^24 fits a float and dividing by 2^24 loses
  // nothing.
  EXPECT_EQ(nextRandom(), 11837123.0f / 16777216.0f);
  EXPECT_EQ(nextRandom(), 8949370.0f / 16777216.0f);
  Number third = nextRandom();
  EXPECT_EQ(third, 9722709.0f / 16777216.0f);
  EXPECT_EQ(formatNumber(third), " .5795186 ");
}

TEST_F(RandomGeneratorTest, ReseedHalfASecondAfterNoon) {
  headless.clock = {12, 0, 0, 50};
  EXPECT_EQ(secondsSinceMidnight(), 43200.5f);
  reseedFromClock();
  // 43200.5 as a double begins 0x40E51810; 0x40E5 ^ 0x1810 is 0x58F5, and shifted left by 8 over a
  // low byte of 0 that is 5829888.
  EXPECT_EQ(randomGenerator.state, 5829888u);
  EXPECT_EQ(nextRandom(), 13418435.0f / 16777216.0f);
}

TEST_F(RandomGeneratorTest, ReseedKeepsTheLowEightBits) {
  headless.clock = {12, 0, 0, 50};
  reseedFromClock();
  std::uint32_t first = randomGenerator.state;
  (void)nextRandom();
  // The draw before this changed the low byte from 0 to 195; without it the same clock time would
  // give the same state again.
  std::uint32_t low = randomGenerator.state & 0xFF;
  reseedFromClock();
  EXPECT_EQ(randomGenerator.state & 0xFF, low);
  EXPECT_EQ(randomGenerator.state & 0xFFFF00, first & 0xFFFF00);
  EXPECT_NE(randomGenerator.state, first);
}

TEST_F(RandomGeneratorTest, SecondsSinceMidnightIsRoundedOnceToTheNearestFloat) {
  struct ClockCase {
    TimeOfDay time;
    double exact;
  };
  const ClockCase cases[] = {{{0, 0, 0, 0}, 0.0}, {{0, 0, 0, 1}, 0.01}, {{23, 59, 59, 99}, 86399.99},
                             {{13, 7, 42, 33}, 47262.33}, {{6, 0, 0, 10}, 21600.1}};
  for (const ClockCase& c : cases) {
    headless.clock = c.time;
    Number seconds = secondsSinceMidnight();
    float below = std::nextafter(seconds, -1.0f);
    float above = std::nextafter(seconds, 1e9f);
    EXPECT_LE(std::fabs(seconds - c.exact), std::fabs(below - c.exact)) << c.exact;
    EXPECT_LE(std::fabs(seconds - c.exact), std::fabs(above - c.exact)) << c.exact;
  }
}

}  // namespace
