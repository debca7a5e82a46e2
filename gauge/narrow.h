// Narrowing of doubles to the single precision the graphics functions take. A value beyond
// the float range becomes an infinity (which the graphics functions refuse) instead of the
// undefined result of a plain conversion.
#pragma once

#include <cmath>
#include <limits>

namespace GaugeV3 {

inline float NarrowToFloat(double value) {
  constexpr double kMax = std::numeric_limits<float>::max();
  if (value > kMax) return std::numeric_limits<float>::infinity();
  if (value < -kMax) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(value);
}

}  // namespace GaugeV3
