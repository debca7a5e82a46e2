// render_face: paints a counter face into a PNG file without any window, for a document, a
// report or a server-rendered page. See Usage() for the options.
#include <cairo.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "counter/counter_face.h"
#include "counter/number_format.h"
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
                     as a numbered frame: OUTPUT-0000.png (the start), OUTPUT-0001.png, ...;
                     a roll of more than 10000 frames is refused
  --step S           how far a wheel turns per frame when rolling, in digits (default 0.2)

The number as people write it (all off by default, which paints the wheels alone):
  --sign MODE        hidden (default: no sign cell), negative (a minus before the wheels for
                     a negative value, which the wheels show without it) or always (a plus
                     for the others)
  --decimal-mark M   the mark M between the integer and decimal wheels, or "locale" for the
                     locale's (LC_NUMERIC, LC_ALL, LANG)
  --grouping G       none (default), locale (the locale's group separator, or a thin gap where
                     the locale has none) or gap (a thin gap) every three integer wheels
  --prefix TEXT      a text before the wheels, e.g. "$"
  --suffix TEXT      a text after the wheels, e.g. " km"
  --blank-zeros      leading zero wheels show blank; the units wheel always shows its digit
A value beyond the wheels shows its lowest places; render_face then says so on stderr.
  --help             this text
  --version          the version of render_face

An existing file is replaced only once its new picture is completely written.
)";

// Frames are numbered with four digits, OUTPUT-0000.png to OUTPUT-9999.png. A roll that needs
// more (a step too small for the distance, or one too small to move a wheel at all) is refused
// before anything is written.
constexpr int kMaxFrames = 10000;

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
  FormatRequest format;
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

bool IsPngName(const std::string& name) {
  std::string extension = std::filesystem::path(name).extension().string();
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension == ".png";
}

Options ParseArguments(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help" || argument == "-h") {
      std::fputs(kUsage, stdout);
      std::exit(0);
    }
    if (argument == "--version") {
      std::printf("render_face %s\n", TGC_VERSION);
      std::exit(0);
    }
    if (argument == "--blank-zeros") {
      options.format.blankLeadingZeros = true;
      continue;
    }
    if (!argument.starts_with("--")) {
      if (!options.output.empty()) Fail("more than one output file given");
      options.output = argument;
      continue;
    }
    constexpr std::string_view kTakesValue[] = {
        "--style",   "--size", "--scale", "--digits",       "--decimals", "--value",  "--wheels",
        "--roll-to", "--step", "--sign",  "--decimal-mark", "--grouping", "--prefix", "--suffix"};
    if (std::find(std::begin(kTakesValue), std::end(kTakesValue), argument) ==
        std::end(kTakesValue)) {
      Fail("unknown option " + std::string(argument));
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
    } else if (argument == "--sign") {
      if (value == "hidden") {
        options.format.sign = SignMode::kHidden;
      } else if (value == "negative") {
        options.format.sign = SignMode::kNegative;
      } else if (value == "always") {
        options.format.sign = SignMode::kAlways;
      } else {
        Fail("--sign takes hidden, negative or always");
      }
    } else if (argument == "--decimal-mark") {
      if (value.empty()) Fail("--decimal-mark needs a mark, or locale");
      // The arguments outlive the options.
      options.format.decimalMark = value == "locale" ? "" : value.data();
    } else if (argument == "--grouping") {
      if (value == "none") {
        options.format.grouping = Grouping::kNone;
      } else if (value == "locale") {
        options.format.grouping = Grouping::kLocale;
      } else if (value == "gap") {
        options.format.grouping = Grouping::kGap;
      } else {
        Fail("--grouping takes none, locale or gap");
      }
    } else if (argument == "--prefix") {
      options.format.prefix = value;
    } else if (argument == "--suffix") {
      options.format.suffix = value;
    } else if (argument == "--step") {
      options.step = ParseFinite(value, argument);
      if (options.step <= 0.0) Fail("--step must be positive");
    }
  }
  if (options.output.empty()) Fail("no output file given");
  if (!IsPngName(options.output)) {
    Fail("'" + options.output + "' does not end in .png: render_face writes PNG pictures only");
  }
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

std::string FolderOf(const std::string& path) {
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  return folder.empty() ? "." : folder.string();
}

// A file beside `path`, named so that nobody takes it for the picture, open for writing;
// -1 with errno set when the folder takes no new file.
int OpenTemporaryBeside(const std::string& path, std::string& temporary) {
  temporary = FolderOf(path) + "/." + std::filesystem::path(path).filename().string() + ".XXXXXX";
  return mkstemp(temporary.data());
}

// Refuses, before any work, an output that cannot be written: a folder, a file that may not be
// changed, or a folder that takes no new file (where the picture is written before it is put
// in place).
void CheckWritable(const std::string& output) {
  std::error_code error;
  if (std::filesystem::is_directory(output, error)) Fail("'" + output + "' is a folder");
  if (access(output.c_str(), F_OK) == 0 && access(output.c_str(), W_OK) != 0) {
    Fail("cannot write '" + output + "': " + std::strerror(errno));
  }
  std::string temporary;
  const int file = OpenTemporaryBeside(output, temporary);
  if (file < 0) Fail("cannot write in '" + FolderOf(output) + "': " + std::strerror(errno));
  close(file);
  unlink(temporary.c_str());
}

struct PngSink {
  int file;
  int error = 0;  // errno of the first write that failed
};

cairo_status_t WriteToFile(void* closure, const unsigned char* data, unsigned int length) {
  auto* sink = static_cast<PngSink*>(closure);
  while (length > 0) {
    const ssize_t written = write(sink->file, data, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      sink->error = written < 0 ? errno : ENOSPC;
      return CAIRO_STATUS_WRITE_ERROR;
    }
    data += written;
    length -= static_cast<unsigned int>(written);
  }
  return CAIRO_STATUS_SUCCESS;
}

// Writes the surface as a PNG to a temporary file beside `path` and renames it over `path` only
// once complete, so that a failure part-way (a full disk, a file-size limit) leaves whatever
// was at `path` as it was. The new file has the mode of the file it replaces, or the mode a
// new file gets.
bool WritePng(cairo_surface_t* surface, const std::string& path) {
  std::string temporary;
  PngSink sink{OpenTemporaryBeside(path, temporary)};
  if (sink.file < 0) {
    std::fprintf(stderr, "render_face: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
    return false;
  }
  struct stat existing {};
  mode_t mode = 0;
  if (stat(path.c_str(), &existing) == 0) {
    mode = existing.st_mode & 07777;
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  const bool complete =
      fchmod(sink.file, mode) == 0 &&
      cairo_surface_write_to_png_stream(surface, WriteToFile, &sink) == CAIRO_STATUS_SUCCESS;
  if (sink.error == 0 && !complete) sink.error = errno != 0 ? errno : EIO;
  if (close(sink.file) != 0 && sink.error == 0) sink.error = errno;
  if (sink.error == 0 && rename(temporary.c_str(), path.c_str()) != 0) sink.error = errno;
  if (sink.error != 0) {
    unlink(temporary.c_str());
    std::fprintf(stderr, "render_face: cannot write %s: %s\n", path.c_str(),
                 std::strerror(sink.error));
    return false;
  }
  return true;
}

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
  return WritePng(surface.get(), path);
}

std::vector<double> Positions(const CounterState& state) {
  std::vector<double> positions;
  for (const auto& wheel : state.wheels) positions.push_back(wheel->position);
  return positions;
}

// One frame's step of a roll; false once no wheel's position changes, which ends the roll. A
// wheel can count as moving and yet stay where it is: a step too small to change its position's
// number never brings it to its target.
bool RollOn(CounterState& state, const std::vector<std::int32_t>& targets) {
  const std::vector<double> before = Positions(state);
  StepWheels(state, targets);
  return Positions(state) != before;
}

// Whether the roll reaches its targets within kMaxFrames frames. Leaves the wheels where they
// were.
bool RollFitsInFrames(CounterState& state, const std::vector<std::int32_t>& targets) {
  const std::vector<double> start = Positions(state);
  int frames = 1;
  while (frames <= kMaxFrames && RollOn(state, targets)) ++frames;
  // A roll that stalls before its targets would need frames without end.
  const bool arrived = !StepWheels(state, targets);
  for (std::size_t i = 0; i < start.size(); ++i) state.wheels[i]->position = start[i];
  return frames <= kMaxFrames && arrived;
}

std::string FramePath(const std::string& output, int frame) {
  // The name ends in .png, in whichever case (IsPngName).
  const std::string stem = output.substr(0, output.size() - 4);
  char number[16];
  std::snprintf(number, sizeof number, "-%04d.png", frame);
  return stem + number;
}

// The format the options ask for, with the marks of the locale the environment names.
NumberFormat FormatOf(const Options& options) {
  // Only while reading the marks: the digits are printed in the C locale's way.
  std::setlocale(LC_NUMERIC, "");
  const LocaleMarks locale = CurrentLocaleMarks();
  std::setlocale(LC_NUMERIC, "C");
  return ResolveFormat(options.format, locale);
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = ParseArguments(argc, argv);
  CheckWritable(options.output);
  // Beyond a file-size limit a write fails (and the file in progress is removed) instead of
  // the signal ending the program.
  std::signal(SIGXFSZ, SIG_IGN);

  CounterState state;
  state.style = options.style;
  state.digitCount = options.digits;
  state.decimalCount = options.decimals;
  state.step = options.step;
  state.format = FormatOf(options);
  state.BuildWheels();
  state.value = options.value;
  if (ValueOverflows(state)) {
    std::fprintf(stderr, "render_face: %g does not fit the wheels; they show its lowest places\n",
                 state.value);
  }
  if (options.wheels.empty()) {
    const std::vector<std::int32_t> targets = ComputeTargets(state);
    for (std::size_t i = 0; i < targets.size(); ++i) state.wheels[i]->position = targets[i];
  } else {
    for (std::size_t i = 0; i < options.wheels.size(); ++i) {
      state.wheels[i]->position = options.wheels[i];
    }
  }
  std::vector<std::int32_t> targets;
  if (options.rollTo) {
    state.value = *options.rollTo;
    targets = ComputeTargets(state);
    if (!RollFitsInFrames(state, targets)) {
      char message[160];
      std::snprintf(message, sizeof message,
                    "the roll to %g at --step %g takes more than %d frames; take a larger --step",
                    *options.rollTo, options.step, kMaxFrames);
      Fail(message);
    }
  }

  ULONG_PTR token = 0;
  Gdiplus::GdiplusStartupInput input;
  Gdiplus::GdiplusStartup(&token, &input, nullptr);
  // The face is painted for a screen of that scale: the wheel strips, made for the screen as
  // in a counter window, then match the picture's resolution.
  win::SetDesktopScale(options.scale);
  int status = 0;
  if (!options.rollTo) {
    status = WriteFace(state, options, options.output) ? 0 : 1;
  } else {
    int frame = 0;
    do {
      if (!WriteFace(state, options, FramePath(options.output, frame++))) status = 1;
    } while (status == 0 && frame < kMaxFrames && RollOn(state, targets));
    if (status == 0) std::printf("%d frames\n", frame);
  }
  Gdiplus::GdiplusShutdown(token);
  return status;
}
