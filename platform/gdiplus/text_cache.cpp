// The window system's types come before glib, whose TRUE and FALSE macros would otherwise
// rewrite their declarations.
#include "platform/gdiplus/text_cache.h"
#include "platform/gdiplus/gp_objects.h"

#include <algorithm>
#include <array>
#include <list>
#include <utility>

namespace Gdiplus::detail {
namespace {

using FontMapPtr = std::unique_ptr<PangoFontMap, decltype(&g_object_unref)>;
using PangoContextPtr = std::unique_ptr<PangoContext, decltype(&g_object_unref)>;
using FontPtr = std::unique_ptr<PangoFont, decltype(&g_object_unref)>;
using MetricsPtr = std::unique_ptr<PangoFontMetrics, decltype(&pango_font_metrics_unref)>;
using FontOptionsPtr = std::unique_ptr<cairo_font_options_t, decltype(&cairo_font_options_destroy)>;

constexpr double kReferenceEmPixels = 1024.0;
// Enough for the digits and the measured text of a few faces at a few sizes.
constexpr std::size_t kMaxLayouts = 64;
constexpr std::size_t kMaxFontRatios = 8;

bool IsSingleBit(TextRenderingHint hint) {
  return hint == TextRenderingHintSingleBitPerPixelGridFit ||
         hint == TextRenderingHintSingleBitPerPixel;
}

// Text comes out the same on every machine with the same fonts: no hinting, no rounding of
// glyph positions, greyscale antialiasing (or none, for the single-bit hints).
PangoContextPtr NewContext(bool singleBit) {
  PangoContextPtr context(pango_font_map_create_context(FontMap()), g_object_unref);
  FontOptionsPtr options(cairo_font_options_create(), cairo_font_options_destroy);
  cairo_font_options_set_antialias(options.get(),
                                   singleBit ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
  pango_cairo_context_set_font_options(context.get(), options.get());
  pango_context_set_round_glyph_positions(context.get(), FALSE);
  return context;
}

struct CachedLayout {
  bool singleBit;
  FontDescriptionPtr description;
  std::string text;
  int wrapWidth;
  PangoAlignment alignment;
  LayoutPtr layout;
};

struct FontRatio {
  FontDescriptionPtr description;  // without a size
  double cellPerEm;
};

// A context and what it was last updated from: the linear part of a cairo matrix (pango
// ignores the translation) and the font options of a target surface.
struct TextContext {
  PangoContextPtr context{nullptr, g_object_unref};
  double matrix[4] = {};
  FontOptionsPtr surfaceOptions{nullptr, cairo_font_options_destroy};
  bool followedImage = false;  // the options came from an image surface

  // Brings the context in line with `cairo`. pango counts every update as a change and lays
  // every text out again after one, so an update that would change nothing is left out.
  void Follow(cairo_t* cairo) {
    cairo_matrix_t current;
    cairo_get_matrix(cairo, &current);
    const double linear[4] = {current.xx, current.yx, current.xy, current.yy};
    // Every image surface gives the same font options.
    const bool image = cairo_surface_get_type(cairo_get_target(cairo)) == CAIRO_SURFACE_TYPE_IMAGE;
    if (image && followedImage && surfaceOptions != nullptr &&
        std::equal(linear, linear + 4, matrix)) {
      return;
    }
    followedImage = image;
    FontOptionsPtr options(cairo_font_options_create(), cairo_font_options_destroy);
    cairo_surface_get_font_options(cairo_get_target(cairo), options.get());
    if (surfaceOptions != nullptr && std::equal(linear, linear + 4, matrix) &&
        cairo_font_options_equal(options.get(), surfaceOptions.get())) {
      return;
    }
    pango_cairo_update_context(cairo, context.get());
    std::copy(linear, linear + 4, matrix);
    surfaceOptions = std::move(options);
  }
};

// Members are released in reverse order: layouts and contexts before the font map they use.
struct Caches {
  FontMapPtr fontMap{nullptr, g_object_unref};
  std::array<TextContext, 2> contexts;
  std::list<FontRatio> fontRatios;  // most recently used first
  std::list<CachedLayout> layouts;  // most recently used first
};

// Made on first use and never destroyed: the last GdiplusShutdown may come from the destructor
// of a static object (a program's application object), when this file's own statics would
// already be gone. That shutdown empties the caches, so nothing is left held at the end.
Caches& TheCaches() {
  static Caches* const caches = new Caches;
  return *caches;
}

// Moves the entry to the front, where the next look-up finds it first.
template <typename Entry>
void MoveToFront(std::list<Entry>& list, typename std::list<Entry>::iterator entry) {
  list.splice(list.begin(), list, entry);
}

}  // namespace

PangoFontMap* FontMap() {
  if (TheCaches().fontMap == nullptr) TheCaches().fontMap.reset(pango_cairo_font_map_new());
  return TheCaches().fontMap.get();
}

double CellPerEm(const PangoFontDescription* description) {
  FontDescriptionPtr key(pango_font_description_copy(description));
  pango_font_description_unset_fields(key.get(), PANGO_FONT_MASK_SIZE);
  auto found = std::find_if(
      TheCaches().fontRatios.begin(), TheCaches().fontRatios.end(), [&](const FontRatio& ratio) {
        return pango_font_description_equal(ratio.description.get(), key.get());
      });
  if (found != TheCaches().fontRatios.end()) {
    MoveToFront(TheCaches().fontRatios, found);
    return found->cellPerEm;
  }

  PangoContextPtr context = NewContext(/*singleBit=*/false);
  FontDescriptionPtr reference(pango_font_description_copy(key.get()));
  pango_font_description_set_absolute_size(reference.get(), kReferenceEmPixels * PANGO_SCALE);
  FontPtr font(pango_font_map_load_font(FontMap(), context.get(), reference.get()), g_object_unref);
  if (font == nullptr) return 0.0;  // not kept: a font may yet be installed
  MetricsPtr metrics(pango_font_get_metrics(font.get(), nullptr), pango_font_metrics_unref);
  const double cell =
      pango_font_metrics_get_ascent(metrics.get()) + pango_font_metrics_get_descent(metrics.get());
  const double cellPerEm = cell / PANGO_SCALE / kReferenceEmPixels;

  TheCaches().fontRatios.push_front({std::move(key), cellPerEm});
  if (TheCaches().fontRatios.size() > kMaxFontRatios) TheCaches().fontRatios.pop_back();
  return cellPerEm;
}

LayoutPtr LaidOutText(cairo_t* cairo, TextRenderingHint hint,
                      const PangoFontDescription* description, const std::string& text,
                      int wrapWidth, PangoAlignment alignment) {
  const bool singleBit = IsSingleBit(hint);
  TextContext& context = TheCaches().contexts[singleBit ? 1 : 0];
  if (context.context == nullptr) context.context = NewContext(singleBit);
  // When the matrix or the target's font options differ from the last call's, the context
  // changes and every layout on it is shaped again at its next use.
  context.Follow(cairo);

  auto found = std::find_if(
      TheCaches().layouts.begin(), TheCaches().layouts.end(), [&](const CachedLayout& entry) {
        return entry.singleBit == singleBit && entry.text == text && entry.wrapWidth == wrapWidth &&
               entry.alignment == alignment &&
               pango_font_description_equal(entry.description.get(), description);
      });
  if (found == TheCaches().layouts.end()) {
    LayoutPtr layout(pango_layout_new(context.context.get()), g_object_unref);
    pango_layout_set_font_description(layout.get(), description);
    pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
    if (wrapWidth >= 0) {
      pango_layout_set_width(layout.get(), wrapWidth);
      pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
      pango_layout_set_alignment(layout.get(), alignment);
    }
    TheCaches().layouts.push_front({singleBit,
                                    FontDescriptionPtr(pango_font_description_copy(description)),
                                    text, wrapWidth, alignment, std::move(layout)});
    if (TheCaches().layouts.size() > kMaxLayouts) TheCaches().layouts.pop_back();
  } else {
    MoveToFront(TheCaches().layouts, found);
  }
  PangoLayout* layout = TheCaches().layouts.front().layout.get();
  return LayoutPtr(PANGO_LAYOUT(g_object_ref(layout)), g_object_unref);
}

void ReleaseTextCaches() {
  TheCaches().layouts.clear();
  TheCaches().fontRatios.clear();
  for (TextContext& context : TheCaches().contexts) {
    context.context.reset();
    context.surfaceOptions.reset();
  }
  TheCaches().fontMap.reset();
}

}  // namespace Gdiplus::detail
