#include "shell/number_format.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// The exact decimal digits of a float, m x 2^e, worked out with a small
// big integer in base 10^9 (m x 5^149 has at most 112 digits).
class DecimalDigits {
 public:
  explicit DecimalDigits(std::uint32_t value) { limbs_[0] = value, size_ = 1; }

  void multiply(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (int i = 0; i < size_; ++i) {
      std::uint64_t product = std::uint64_t{limbs_[i]} * factor + carry;
      limbs_[i] = static_cast<std::uint32_t>(product % base);
      carry = product / base;
    }
    while (carry != 0) {
      limbs_[size_++] = static_cast<std::uint32_t>(carry % base);
      carry /= base;
    }
  }

  void multiplyByPower(std::uint32_t factor, int count, std::uint32_t chunk, int chunkCount) {
    for (; count >= chunkCount; count -= chunkCount) multiply(chunk);
    for (; count > 0; --count) multiply(factor);
  }

  std::string text() const {
    std::string digits = std::to_string(limbs_[size_ - 1]);
    for (int i = size_ - 2; i >= 0; --i) {
      std::string limb = std::to_string(limbs_[i]);
      digits.append(9 - limb.size(), '0');
      digits += limb;
    }
    return digits;
  }

 private:
  static constexpr std::uint64_t base = 1000000000;
  std::array<std::uint32_t, 16> limbs_{};
  int size_ = 0;
};

// Rounds the digit string (value 0.digits x 10^exponent) to `keep` digits by
// the digit after them; a carry out of the first digit raises the exponent.
void roundDigits(std::string& digits, int& exponent, std::size_t keep) {
  if (digits.size() <= keep) return;
  bool up = digits[keep] >= '5';
  digits.resize(keep);
  if (!up) return;
  std::size_t i = keep;
  while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
  if (i == 0) {
    digits.assign(1, '1');
    ++exponent;
  } else {
    ++digits[i - 1];
  }
}

void dropTrailingZeros(std::string& digits) {
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
}

}  // namespace

std::string formatNumber(Number value) {
  std::string text(1, std::signbit(value) && value != 0 ? '-' : ' ');
  if (!std::isfinite(value)) {
    text += std::isnan(value) ? "NAN " : "INF ";
    return text;
  }

  // value = mantissa x 2^power exactly.
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  std::uint32_t fraction = bits & 0x7FFFFF;
  int biased = static_cast<int>((bits >> 23) & 0xFF);
  std::uint32_t mantissa = biased == 0 ? fraction : (fraction | 0x800000);
  int power = biased == 0 ? -149 : biased - 150;

  std::string digits;
  int exponent = 0;  // the magnitude is 0.digits x 10^exponent
  if (mantissa != 0) {
    DecimalDigits exact(mantissa);
    int shift = 0;
    if (power >= 0) {
      exact.multiplyByPower(2, power, 1u << 29, 29);
    } else {
      exact.multiplyByPower(5, -power, 1220703125u, 13);  // m x 5^k / 10^k
      shift = power;
    }
    digits = exact.text();
    exponent = static_cast<int>(digits.size()) + shift;
    roundDigits(digits, exponent, 16);
    dropTrailingZeros(digits);
    roundDigits(digits, exponent, 7);
    dropTrailingZeros(digits);
  }

  if (digits.empty()) return text + "0 ";

  int n = static_cast<int>(digits.size());
  int p = exponent - n;  // the magnitude is D x 10^p
  int whole = n + p;     // digits before the point
  if (std::abs(p) <= 7 && whole <= 7) {
    if (p >= 0) {
      text += digits;
      text.append(static_cast<std::size_t>(p), '0');
    } else if (whole > 0) {
      auto point = static_cast<std::size_t>(whole);
      text += digits.substr(0, point);
      text += '.';
      text += digits.substr(point);
    } else {
      text += '.';
      text.append(static_cast<std::size_t>(-whole), '0');
      text += digits;
    }
  } else {
    text += digits[0];
    if (n > 1) {
      text += '.';
      text += digits.substr(1);
    }
    int e = whole - 1;
    text += 'E';
    text += e < 0 ? '-' : '+';
    int magnitude = std::abs(e);
    if (magnitude < 10) text += '0';
    text += std::to_string(magnitude);
  }
  text += ' ';
  return text;
}
