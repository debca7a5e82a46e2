// The fuzz targets' view of their input: a reader that turns the bytes libFuzzer gives into
// numbers, biased towards the values that break arithmetic (NaN, infinities, zero, extremes)
// and towards small, meaningful ones. Once the bytes run out every read gives zero, so any
// input, however short, decodes into a complete case. Also FUZZ_CHECK, for the invariants the
// targets check.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>

namespace fuzz {

class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool Empty() const { return size_ == 0; }

  std::uint8_t Byte() {
    if (size_ == 0) return 0;
    --size_;
    return *data_++;
  }

  bool Bool() { return (Byte() & 1) != 0; }

  template <typename T>
  T Raw() {
    T value{};
    const std::size_t n = size_ < sizeof(T) ? size_ : sizeof(T);
    std::memcpy(&value, data_, n);
    data_ += n;
    size_ -= n;
    return value;
  }

  // lo..hi inclusive; lo <= hi.
  std::int64_t InRange(std::int64_t lo, std::int64_t hi) {
    const std::uint64_t span = static_cast<std::uint64_t>(hi) - static_cast<std::uint64_t>(lo);
    if (span == std::numeric_limits<std::uint64_t>::max()) return Raw<std::int64_t>();
    const std::uint64_t pick = span < 256 ? Byte() : Raw<std::uint64_t>();
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(lo) + pick % (span + 1));
  }

  // Any 32-bit integer, often a small one or an extreme.
  std::int32_t Int32() {
    switch (Byte() % 4) {
      case 0:
        return static_cast<std::int8_t>(Byte());
      case 1: {
        constexpr std::int32_t kSpecial[] = {std::numeric_limits<std::int32_t>::min(),
                                             std::numeric_limits<std::int32_t>::max(),
                                             -1,
                                             0,
                                             1,
                                             32767,
                                             32768,
                                             -32768};
        return kSpecial[Byte() % std::size(kSpecial)];
      }
      default:
        return Raw<std::int32_t>();
    }
  }

  // Any double: NaN, infinities, signed zeros, extremes, subnormals, small fractions and
  // whole numbers, or any bit pattern at all.
  double Double() {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    constexpr double kSpecial[] = {std::numeric_limits<double>::quiet_NaN(),
                                   kInf,
                                   -kInf,
                                   0.0,
                                   -0.0,
                                   std::numeric_limits<double>::max(),
                                   std::numeric_limits<double>::lowest(),
                                   std::numeric_limits<double>::min(),
                                   std::numeric_limits<double>::denorm_min(),
                                   std::numeric_limits<float>::max(),
                                   std::numeric_limits<float>::denorm_min(),
                                   2147483647.5,
                                   -2147483648.5,
                                   9.999999,
                                   10.0,
                                   1e-5,
                                   1e300};
    switch (Byte() % 5) {
      case 0:
        return kSpecial[Byte() % std::size(kSpecial)];
      case 1:  // whole and quarter numbers around the digits of a wheel
        return static_cast<std::int8_t>(Byte()) / 4.0;
      case 2:  // a few digits before and after the point, like a counter's value
        return static_cast<double>(Raw<std::int32_t>()) / 100.0;
      default:
        return Raw<double>();
    }
  }

  // Any float, with the same bias.
  float Float() {
    switch (Byte() % 3) {
      case 0: {
        constexpr float kInf = std::numeric_limits<float>::infinity();
        constexpr float kSpecial[] = {std::numeric_limits<float>::quiet_NaN(),
                                      kInf,
                                      -kInf,
                                      0.0f,
                                      -0.0f,
                                      std::numeric_limits<float>::max(),
                                      std::numeric_limits<float>::lowest(),
                                      std::numeric_limits<float>::min(),
                                      std::numeric_limits<float>::denorm_min(),
                                      1e30f,
                                      32767.0f,
                                      32768.0f};
        return kSpecial[Byte() % std::size(kSpecial)];
      }
      case 1:
        return static_cast<std::int16_t>(Raw<std::uint16_t>()) / 8.0f;
      default:
        return Raw<float>();
    }
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
};

}  // namespace fuzz

// Fails the run the way libFuzzer and the replay test both notice: a message, then abort.
#define FUZZ_CHECK(condition, ...)                                                       \
  do {                                                                                   \
    if (!(condition)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s: ", __FILE__, __LINE__, #condition); \
      std::fprintf(stderr, __VA_ARGS__);                                                 \
      std::fprintf(stderr, "\n");                                                        \
      std::abort();                                                                      \
    }                                                                                    \
  } while (false)
