/*
 * Paints a single counter face, at rest, into a caller's cairo context. tgc_face_paint checks the
 * options, fills a CounterState of its own from them, sets the wheels straight onto their targets
 * and draws through DrawCounterFace. The state lasts only for the call, but the desktop scale is
 * set outside it, so a scope object holds the old scale and puts it back.
 */
#include "counter/tgc_face.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "counter/counter_face.h"
#include "counter/counter_state.h"
#include "counter/number_format.h"
#include "counter/wheel_animation.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/gdiplus/gdiplus_startup.h"
#include "platform/win/desktop.h"
#include "platform/win/device_context.h"

namespace {

constexpr int kMaxDigitCount = 64;

// One counted start-up of the graphics functions and the desktop's scale of the caller's
// surface, both put back as they were after the painting.
class PaintingScope {
 public:
  // The old scale is read in the initializer, before the body replaces it.
  explicit PaintingScope(int scale) : savedScale_(win::DesktopScale()) {
    const Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&token_, &input, nullptr);
    win::SetDesktopScale(scale);
  }
  ~PaintingScope() {
    win::SetDesktopScale(savedScale_);
    Gdiplus::GdiplusShutdown(token_);
  }
  // A copy would shut down the same token and restore the scale a second time.
  PaintingScope(const PaintingScope&) = delete;
  PaintingScope& operator=(const PaintingScope&) = delete;

 private:
  ULONG_PTR token_ = 0;
  int savedScale_;
};

// The enums are compared as integers because a C caller can store any int in them. A decimal_count
// of -1 passes, as it stands for the style's own count.
bool Valid(const TgcFaceOptions& options) {
  return options.digit_count >= 1 && options.digit_count <= kMaxDigitCount &&
         options.decimal_count >= -1 && options.decimal_count <= options.digit_count &&
         std::isfinite(options.value) && static_cast<int>(options.sign) >= TGC_FACE_SIGN_HIDDEN &&
         static_cast<int>(options.sign) <= TGC_FACE_SIGN_ALWAYS &&
         static_cast<int>(options.grouping) >= TGC_FACE_GROUPING_NONE &&
         static_cast<int>(options.grouping) <= TGC_FACE_GROUPING_GAP;
}

// The casts rely on TgcFaceSign and SignMode, and on TgcFaceGrouping and Grouping, listing the
// same choices in the same order from 0; a change to one of a pair must be made in the other.
NumberFormat FormatOf(const TgcFaceOptions& options) {
  FormatRequest request;
  request.sign = static_cast<SignMode>(options.sign);
  request.decimalMark = options.decimal_mark;
  request.grouping = static_cast<Grouping>(options.grouping);
  // A std::string must not be built from a null pointer, so a null prefix or suffix leaves the
  // request's empty one.
  if (options.prefix != nullptr) request.prefix = options.prefix;
  if (options.suffix != nullptr) request.suffix = options.suffix;
  request.blankLeadingZeros = options.blank_leading_zeros != 0;
  return ResolveFormat(request, CurrentLocaleMarks());
}

}  // namespace

void tgc_face_options_init(TgcFaceOptions* options) {
  const CounterState defaults;
  *options = TgcFaceOptions{};
  options->style = 0;
  options->digit_count = defaults.digitCount;
  options->decimal_count = -1;
}

int tgc_face_paint(cairo_t* cr, double x, double y, double width, double height,
                   const TgcFaceOptions* options) {
  if (cr == nullptr || options == nullptr || !Valid(*options) ||
      cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
    return 0;
  }
  CounterState state;
  state.style = options->style;
  state.digitCount = options->digit_count;
  if (options->decimal_count != -1) state.decimalCount = options->decimal_count;
  state.format = FormatOf(*options);
  state.BuildWheels();
  state.value = options->value;
  // The format and value must be set by now: with a sign cell the digits come from the magnitude,
  // without one from the signed value. The wheels must be built too, as the loop below indexes
  // them by target.
  const std::vector<std::int32_t> targets = ComputeTargets(state);
  for (std::size_t i = 0; i < targets.size(); ++i) state.wheels[i]->position = targets[i];

  double scaleX = 1.0;
  double scaleY = 1.0;
  cairo_surface_get_device_scale(cairo_get_target(cr), &scaleX, &scaleY);
  // Declared before the graphics object, and so destroyed after it: the shutdown comes once that
  // object is gone. The scale is rounded to a whole number of at least 1, so 1.25 gives 1 and 1.5
  // gives 2.
  const PaintingScope scope(std::max(1, static_cast<int>(std::lround(scaleX))));
  DeviceContext dc{cr};
  Gdiplus::Graphics graphics;
  graphics.SetStatus(Gdiplus::GdipCreateFromHDC(&dc, &graphics.handle));
  graphics.SetStatus(Gdiplus::GdipSetSmoothingMode(graphics.handle, Gdiplus::SmoothingModeDefault));
  DrawCounterFace(Gdiplus::RectF(static_cast<float>(x), static_cast<float>(y),
                                 static_cast<float>(width), static_cast<float>(height)),
                  state, &graphics);
  return 1;
}
