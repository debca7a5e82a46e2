// The application icon's images as PNG files, rendered from res/TamselGaugeCounter.svg when
// the program is built. Square, one per size, smallest first.
#pragma once

#include <cstddef>
#include <span>

struct IconPng {
  int size;
  const unsigned char* data;
  std::size_t length;
};

std::span<const IconPng> IconPngs();
