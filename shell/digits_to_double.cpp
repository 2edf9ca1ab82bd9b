#include "shell/digits_to_double.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

namespace {

// A double is significand x 2^quantum, the significand below 2^53; the
// quantum is at least this (the subnormals) and at most the largest
// double's.
constexpr int smallestQuantum = -1074;
constexpr int largestQuantum = 971;

double doubleOfBits(std::uint64_t bits) {
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// The double nearest to (twice / 2) x 2^quantum, ties to even; `inexact`
// tells that something below the last bit of `twice` was cut off. `twice`
// is below 2^54, and at least 2^53 unless the quantum is the smallest.
double roundedDouble(std::uint64_t twice, bool inexact, int quantum) {
  if (quantum > largestQuantum) return std::numeric_limits<double>::infinity();
  std::uint64_t significand = twice >> 1;
  if ((twice & 1) != 0 && (inexact || (significand & 1) != 0)) ++significand;
  // The significand's leading bit (2^52) adds one to the exponent field, as
  // does a rounding up to 2^53: both give the right bits, up to infinity.
  return doubleOfBits((static_cast<std::uint64_t>(quantum - smallestQuantum) << 52) + significand);
}

// An unsigned whole number in limbs of 32 bits, lowest first. 32 limbs
// hold every number decimalToDouble makes: at most 2^55 x 5^341, under
// 850 bits.
class WholeNumber {
 public:
  explicit WholeNumber(std::uint64_t value) {
    limbs_[0] = static_cast<std::uint32_t>(value);
    limbs_[1] = static_cast<std::uint32_t>(value >> 32);
    size_ = limbs_[1] != 0 ? 2 : limbs_[0] != 0 ? 1 : 0;
  }

  bool isZero() const { return size_ == 0; }

  int bitLength() const {
    if (size_ == 0) return 0;
    int length = 32 * (size_ - 1);
    for (std::uint32_t top = limbs_[size_ - 1]; top != 0; top >>= 1) ++length;
    return length;
  }

  void multiply(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (int i = 0; i < size_; ++i) {
      std::uint64_t product = std::uint64_t{limbs_[i]} * factor + carry;
      limbs_[i] = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
    if (carry != 0) limbs_[size_++] = static_cast<std::uint32_t>(carry);
  }

  void multiplyByPowerOfFive(std::int64_t count) {
    constexpr std::uint32_t fiveToThe13 = 1220703125;  // the largest power of 5 in a limb
    for (; count >= 13; count -= 13) multiply(fiveToThe13);
    for (; count > 0; --count) multiply(5);
  }

  void shiftLeft(int bits) {
    if (size_ == 0) return;
    int limbShift = bits / 32;
    int bitShift = bits % 32;
    if (bitShift != 0) {
      std::uint32_t carry = 0;
      for (int i = 0; i < size_; ++i) {
        std::uint32_t limb = limbs_[i];
        limbs_[i] = (limb << bitShift) | carry;
        carry = limb >> (32 - bitShift);
      }
      if (carry != 0) limbs_[size_++] = carry;
    }
    if (limbShift != 0) {
      for (int i = size_ - 1; i >= 0; --i) limbs_[i + limbShift] = limbs_[i];
      std::fill_n(limbs_.begin(), limbShift, 0);
      size_ += limbShift;
    }
  }

  bool atLeast(const WholeNumber& other) const {
    if (size_ != other.size_) return size_ > other.size_;
    for (int i = size_ - 1; i >= 0; --i) {
      if (limbs_[i] != other.limbs_[i]) return limbs_[i] > other.limbs_[i];
    }
    return true;
  }

  // Takes away a number no larger than this one. Limbs above the size are
  // always 0, so the other's limbs can be read up to this one's size.
  void subtract(const WholeNumber& other) {
    std::uint64_t borrow = 0;
    for (int i = 0; i < size_; ++i) {
      std::uint64_t take = std::uint64_t{other.limbs_[i]} + borrow;
      borrow = limbs_[i] < take ? 1 : 0;
      limbs_[i] = static_cast<std::uint32_t>(limbs_[i] - take);
    }
    while (size_ > 0 && limbs_[size_ - 1] == 0) --size_;
  }

 private:
  std::array<std::uint32_t, 32> limbs_{};
  int size_ = 0;
};

int decimalDigitCount(std::uint64_t value) {
  int count = 1;
  while (value >= 10) {
    value /= 10;
    ++count;
  }
  return count;
}

int digitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return c - 'a' + 10;
}

}  // namespace

double decimalToDouble(std::uint64_t mantissa, std::int64_t power) {
  if (mantissa == 0) return 0;
  // Both operands exact (10^22 is the largest exact power of ten), so the
  // one rounding of the product or quotient is the nearest double.
  if (mantissa < (std::uint64_t{1} << 53) && power >= -22 && power <= 22) {
    double scale = 1;
    for (std::int64_t i = 0; i < std::max(power, -power); ++i) scale *= 10;
    auto value = static_cast<double>(mantissa);
    return power < 0 ? value / scale : value * scale;
  }
  // 10^(digits + power - 1) <= value < 10^(digits + power): below 10^-324
  // is below half the smallest double (2^-1075), 10^309 is past the largest.
  std::int64_t magnitude = decimalDigitCount(mantissa) + power;
  if (magnitude <= -324) return 0;
  if (magnitude > 309) return std::numeric_limits<double>::infinity();

  // value = numerator / denominator x 2^power, with 10^power split into
  // 5^power x 2^power.
  WholeNumber numerator(mantissa);
  WholeNumber denominator(1);
  if (power >= 0) {
    numerator.multiplyByPowerOfFive(power);
  } else {
    denominator.multiplyByPowerOfFive(-power);
  }
  // 2^(bits - 1) < value < 2^(bits + 1). The quantum is chosen as if the
  // value were below 2^bits: then twice = floor(value / 2^(quantum - 1))
  // has 54 bits (fewer for a subnormal), else 55.
  int bits = numerator.bitLength() - denominator.bitLength() + static_cast<int>(power);
  int quantum = std::max(bits - 53, smallestQuantum);
  int shift = 1 - quantum + static_cast<int>(power);
  if (shift >= 0) {
    numerator.shiftLeft(shift);
  } else {
    denominator.shiftLeft(-shift);
  }
  // twice = floor(numerator / denominator), below 2^55: a long division
  // one bit at a time, the remainder doubled instead of the divisor halved.
  denominator.shiftLeft(54);
  std::uint64_t twice = 0;
  for (int bit = 54; bit >= 0; --bit) {
    if (bit != 54) numerator.shiftLeft(1);
    twice <<= 1;
    if (numerator.atLeast(denominator)) {
      numerator.subtract(denominator);
      twice |= 1;
    }
  }
  bool inexact = !numerator.isZero();
  if ((twice >> 54) != 0) {
    inexact = inexact || (twice & 1) != 0;
    twice >>= 1;
    ++quantum;
  }
  return roundedDouble(twice, inexact, quantum);
}

double binaryDigitsToDouble(std::string_view digits, int bitsPerDigit) {
  std::size_t first = 0;
  while (first < digits.size() && digits[first] == '0') ++first;
  if (first == digits.size()) return 0;
  int leadingBits = 0;
  for (int value = digitValue(digits[first]); value != 0; value >>= 1) ++leadingBits;
  std::size_t width = leadingBits + static_cast<std::size_t>(bitsPerDigit) * (digits.size() - first - 1);
  if (width > 1024) return std::numeric_limits<double>::infinity();  // at least 2^1024

  // The first 54 bits, and whether any bit after them is set.
  std::uint64_t twice = 0;
  int taken = 0;
  bool inexact = false;
  for (std::size_t i = first; i < digits.size(); ++i) {
    int value = digitValue(digits[i]);
    for (int bit = (i == first ? leadingBits : bitsPerDigit) - 1; bit >= 0; --bit) {
      std::uint64_t set = (value >> bit) & 1;
      if (taken < 54) {
        twice = (twice << 1) | set;
        ++taken;
      } else if (set != 0) {
        inexact = true;
      }
    }
  }
  if (width <= 53) return static_cast<double>(twice);  // exact
  return roundedDouble(twice, inexact, static_cast<int>(width) - 53);
}
