// What the graphics and face fuzzers share to draw each input twice, with what the graphics
// functions remember and with all of it off, and to compare the two byte for byte.
#pragma once

#include <cairo.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_input.h"

namespace fuzz {

// Whether the fuzzer was started with --differential, an argument libFuzzer leaves to the target
// and passes on to the jobs it forks.
inline bool DifferentialAsked(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--differential") == 0) return true;
  }
  return false;
}

// What an image surface shows: its pixels row by row, without the stride's padding.
struct Drawn {
  int width = 0;
  std::vector<std::uint8_t> bytes;
};

inline Drawn DrawnOn(cairo_surface_t* surface) {
  cairo_surface_flush(surface);
  const int width = cairo_image_surface_get_width(surface);
  const int height = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  Drawn drawn{width, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
  for (int y = 0; y < height; ++y) {
    std::memcpy(drawn.bytes.data() + static_cast<std::size_t>(y) * width * 4, data + y * stride,
                static_cast<std::size_t>(width) * 4);
  }
  return drawn;
}

// Fails the run at the first byte in which what was drawn with the graphics functions
// remembering differs from what was drawn directly; `order` says which picture is which.
inline void CheckDrawnAlike(const std::vector<Drawn>& remembered, const std::vector<Drawn>& direct,
                            const char* order) {
  FUZZ_CHECK(remembered.size() == direct.size(), "%zu pictures remembered, %zu drawn directly",
             remembered.size(), direct.size());
  for (std::size_t i = 0; i < direct.size(); ++i) {
    const std::vector<std::uint8_t>& a = remembered[i].bytes;
    const std::vector<std::uint8_t>& b = direct[i].bytes;
    FUZZ_CHECK(a.size() == b.size(), "picture %zu: %zu bytes against %zu", i, a.size(), b.size());
    const auto [at, other] = std::mismatch(a.begin(), a.end(), b.begin());
    const std::ptrdiff_t pixel = (at - a.begin()) / 4;
    FUZZ_CHECK(at == a.end(),
               "picture %zu (%s) differs at pixel (%td, %td): byte %u remembered, %u drawn "
               "directly",
               i, order, pixel % direct[i].width, pixel / direct[i].width, *at, *other);
  }
}

}  // namespace fuzz
