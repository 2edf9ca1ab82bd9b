// Whole numbers in hexadecimal, written here rather than by the C library's
// printf family, whose floating-point formatting would come along into the
// web page's program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// `value` in upper-case hexadecimal, zeros in front up to `width` digits.
std::string hexDigits(std::uint32_t value, std::size_t width);
