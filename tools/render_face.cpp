// render_face: paints a counter face into a PNG file without any window, for a document, a
// report or a server-rendered page. See Usage() for the options.
#include <cairo.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "counter/counter_face.h"
#include "counter/wheel_animation.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/win/desktop.h"
#include "platform/win/device_context.h"

namespace {

constexpr const char* kUsage = R"(Usage: render_face [options] OUTPUT.png

Paints a counter face into OUTPUT.png.

Options:
  --style N          visual style: 0, 1 or 2 (default 0); other numbers draw the plain
                     red-to-blue face
  --size WxH         face size in pixels (default 324x52)
  --scale N          paint for a screen of N device pixels per pixel, a whole number from 1
                     (default 1): the PNG has N times the size each way, painted at that
                     resolution rather than enlarged, as the counter shows on such a screen
  --digits N         number of digit wheels, 1 to 64 (default 6)
  --decimals N       how many of them are decimal places (default 1; style 1 always has 2)
  --value V          wheels at the digits of V (default 0)
  --wheels P,P,...   explicit wheel positions from the left, each 0 to below 10 (e.g. 9.5
                     shows a 9 rolling on to 0); one per wheel
  --roll-to V        roll the wheels from --value (or --wheels) to V and write every step
                     as a numbered frame: OUTPUT-0000.png (the start), OUTPUT-0001.png, ...
  --step S           how far a wheel turns per frame when rolling, in digits (default 0.2)
  --help             this text
)";

struct Options {
  int style = 0;
  int width = 324;
  int height = 52;
  int scale = 1;
  int digits = 6;
  int decimals = 1;
  double value = 0.0;
  std::vector<double> wheels;
  std::optional<double> rollTo;
  double step = 0.2;
  std::string output;
};

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "render_face: %s\nTry 'render_face --help'.\n", message.c_str());
  std::exit(2);
}

template <typename T>
T Parse(std::string_view text, std::string_view option) {
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) {
    Fail("invalid value '" + std::string(text) + "' for " + std::string(option));
  }
  return value;
}

double ParseFinite(std::string_view text, std::string_view option) {
  const double value = Parse<double>(text, option);
  if (!std::isfinite(value)) Fail(std::string(option) + " needs a finite number");
  return value;
}

Options ParseArguments(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help" || argument == "-h") {
      std::fputs(kUsage, stdout);
      std::exit(0);
    }
    if (!argument.starts_with("--")) {
      if (!options.output.empty()) Fail("more than one output file given");
      options.output = argument;
      continue;
    }
    if (i + 1 >= argc) Fail(std::string(argument) + " needs a value");
    const std::string_view value = argv[++i];
    if (argument == "--style") {
      options.style = Parse<int>(value, argument);
    } else if (argument == "--size") {
      const std::size_t x = value.find('x');
      if (x == std::string_view::npos) Fail("--size takes WIDTHxHEIGHT, e.g. 324x52");
      options.width = Parse<int>(value.substr(0, x), argument);
      options.height = Parse<int>(value.substr(x + 1), argument);
      if (options.width < 1 || options.height < 1 || options.width > 16384 ||
          options.height > 16384) {
        Fail("--size must be between 1x1 and 16384x16384");
      }
    } else if (argument == "--scale") {
      options.scale = Parse<int>(value, argument);
      if (options.scale < 1) Fail("--scale must be a whole number from 1");
    } else if (argument == "--digits") {
      options.digits = Parse<int>(value, argument);
      if (options.digits < 1 || options.digits > 64) Fail("--digits must be 1 to 64");
    } else if (argument == "--decimals") {
      options.decimals = Parse<int>(value, argument);
      if (options.decimals < 0) Fail("--decimals must not be negative");
    } else if (argument == "--value") {
      options.value = ParseFinite(value, argument);
    } else if (argument == "--wheels") {
      std::size_t start = 0;
      while (start <= value.size()) {
        const std::size_t comma = std::min(value.find(',', start), value.size());
        const double position = ParseFinite(value.substr(start, comma - start), argument);
        if (position < 0.0 || position >= 10.0) Fail("wheel positions must be 0 to below 10");
        options.wheels.push_back(position);
        start = comma + 1;
      }
    } else if (argument == "--roll-to") {
      options.rollTo = ParseFinite(value, argument);
    } else if (argument == "--step") {
      options.step = ParseFinite(value, argument);
      if (options.step <= 0.0) Fail("--step must be positive");
    } else {
      Fail("unknown option " + std::string(argument));
    }
  }
  if (options.output.empty()) Fail("no output file given");
  if (options.width > 16384 / options.scale || options.height > 16384 / options.scale) {
    Fail("--size times --scale must be at most 16384x16384");
  }
  if (options.decimals > options.digits) Fail("--decimals must not exceed --digits");
  if (!options.wheels.empty() && static_cast<int>(options.wheels.size()) != options.digits) {
    Fail("--wheels needs one position per wheel (" + std::to_string(options.digits) + ")");
  }
  return options;
}

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using Context = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

// Paints the face as the counter window's back buffer holds it, and writes it to `path`.
bool WriteFace(CounterState& state, const Options& options, const std::string& path) {
  Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, options.width * options.scale,
                                             options.height * options.scale),
                  cairo_surface_destroy);
  // The drawing sees the face's size in pixels; cairo paints it at the device scale.
  cairo_surface_set_device_scale(surface.get(), options.scale, options.scale);
  Context cairo(cairo_create(surface.get()), cairo_destroy);
  DeviceContext dc{cairo.get()};
  Gdiplus::Graphics graphics;
  graphics.SetStatus(Gdiplus::GdipCreateFromHDC(&dc, &graphics.handle));
  graphics.SetStatus(Gdiplus::GdipSetSmoothingMode(graphics.handle, Gdiplus::SmoothingModeDefault));
  DrawCounterFace(Gdiplus::RectF(0.0f, 0.0f, static_cast<float>(options.width),
                                 static_cast<float>(options.height)),
                  state, &graphics);
  if (cairo_surface_write_to_png(surface.get(), path.c_str()) != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "render_face: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

std::string FramePath(const std::string& output, int frame) {
  const std::string stem = output.ends_with(".png") ? output.substr(0, output.size() - 4) : output;
  char number[16];
  std::snprintf(number, sizeof number, "-%04d.png", frame);
  return stem + number;
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = ParseArguments(argc, argv);

  ULONG_PTR token = 0;
  Gdiplus::GdiplusStartupInput input;
  Gdiplus::GdiplusStartup(&token, &input, nullptr);
  // The face is painted for a screen of that scale: the wheel strips, made for the screen as
  // in a counter window, then match the picture's resolution.
  win::SetDesktopScale(options.scale);
  int status = 0;
  {
    CounterState state;
    state.style = options.style;
    state.digitCount = options.digits;
    state.decimalCount = options.decimals;
    state.step = options.step;
    state.BuildWheels();
    state.value = options.value;
    if (options.wheels.empty()) {
      const std::vector<std::int32_t> targets = ComputeTargets(state);
      for (std::size_t i = 0; i < targets.size(); ++i) state.wheels[i]->position = targets[i];
    } else {
      for (std::size_t i = 0; i < options.wheels.size(); ++i) {
        state.wheels[i]->position = options.wheels[i];
      }
    }

    if (!options.rollTo) {
      status = WriteFace(state, options, options.output) ? 0 : 1;
    } else {
      state.value = *options.rollTo;
      const std::vector<std::int32_t> targets = ComputeTargets(state);
      int frame = 0;
      bool moving = true;
      while (status == 0 && moving) {
        if (!WriteFace(state, options, FramePath(options.output, frame++))) status = 1;
        moving = StepWheels(state, targets);
      }
      if (status == 0) std::printf("%d frames\n", frame);
    }
  }
  Gdiplus::GdiplusShutdown(token);
  return status;
}
