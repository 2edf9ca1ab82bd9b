/*
 * Reads the clock once, so seconds and hundredths belong to the same instant.
 */
#include "platform/local_clock.h"

#include <ctime>

TimeOfDay localTimeOfDay() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  // 10,000,000 ns make one hundredth, so 999,999,999 ns gives 99.
  return {local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(now.tv_nsec / 10'000'000)};
}
