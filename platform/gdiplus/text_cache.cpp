// The window system's types come before glib, whose TRUE and FALSE macros would otherwise
// rewrite their declarations.
#include "platform/gdiplus/text_cache.h"
#include "platform/gdiplus/gp_objects.h"

#include "platform/gdiplus/bounded_lru.h"
#include "platform/gdiplus/session.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>

namespace Gdiplus::detail {
namespace {

using FontMapPtr = std::unique_ptr<PangoFontMap, decltype(&g_object_unref)>;
using PangoContextPtr = std::unique_ptr<PangoContext, decltype(&g_object_unref)>;
using FontPtr = std::unique_ptr<PangoFont, decltype(&g_object_unref)>;
using MetricsPtr = std::unique_ptr<PangoFontMetrics, decltype(&pango_font_metrics_unref)>;
using FontOptionsPtr = std::unique_ptr<cairo_font_options_t, decltype(&cairo_font_options_destroy)>;

constexpr double kReferenceEmPixels = 1024.0;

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

// A laid-out text is the same when its rendering, font, text, wrapping and alignment are. A
// look-up compares against the description and text it is given, without copying them.
struct LayoutLookup {
  bool singleBit;
  const PangoFontDescription* description;
  std::string_view text;
  int wrapWidth;
  PangoAlignment alignment;
};

struct LayoutKey {
  bool singleBit;
  FontDescriptionPtr description;
  std::string text;
  int wrapWidth;
  PangoAlignment alignment;

  bool operator==(const LayoutLookup& other) const {
    return singleBit == other.singleBit && text == other.text && wrapWidth == other.wrapWidth &&
           alignment == other.alignment &&
           pango_font_description_equal(description.get(), other.description);
  }
  bool operator==(const LayoutKey& other) const {
    return *this == LayoutLookup{other.singleBit, other.description.get(), other.text,
                                 other.wrapWidth, other.alignment};
  }
};

struct LayoutHash {
  std::size_t operator()(const LayoutLookup& key) const {
    std::size_t hash = std::hash<std::string_view>{}(key.text);
    for (std::size_t part : {std::size_t{pango_font_description_hash(key.description)},
                             static_cast<std::size_t>(key.wrapWidth),
                             static_cast<std::size_t>(key.alignment) * 2 + key.singleBit}) {
      hash = (hash ^ part) * 0x100000001B3u;
    }
    return hash;
  }
  std::size_t operator()(const LayoutKey& key) const {
    return (*this)(
        LayoutLookup{key.singleBit, key.description.get(), key.text, key.wrapWidth, key.alignment});
  }
};

// A font without its size.
struct FontKey {
  FontDescriptionPtr description;
  bool operator==(const FontKey& other) const {
    return pango_font_description_equal(description.get(), other.description.get());
  }
};

struct FontKeyHash {
  std::size_t operator()(const FontKey& key) const {
    return pango_font_description_hash(key.description.get());
  }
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

}  // namespace

// Members are released in reverse order: layouts and contexts before the font map they use.
struct TextCaches {
  explicit TextCaches(const Testing::Mechanisms::Bounds& bounds)
      : fontRatios({bounds.fontRatios, SIZE_MAX}), layouts({bounds.layouts, SIZE_MAX}) {}

  FontMapPtr fontMap{nullptr, g_object_unref};
  std::array<TextContext, 2> contexts;
  BoundedLru<FontKey, double, FontKeyHash> fontRatios;
  BoundedLru<LayoutKey, LayoutPtr, LayoutHash> layouts;
};

namespace {

TextCaches& TheCaches() { return *TheSession().text; }

}  // namespace

TextCaches* NewTextCaches(const Testing::Mechanisms::Bounds& bounds) {
  return new TextCaches(bounds);
}

void TextCachesDelete::operator()(TextCaches* caches) const { delete caches; }

void BoundTextCaches(TextCaches& caches, const Testing::Mechanisms::Bounds& bounds) {
  caches.fontRatios.SetBounds({bounds.fontRatios, SIZE_MAX});
  caches.layouts.SetBounds({bounds.layouts, SIZE_MAX});
}

std::size_t LayoutsKept(const TextCaches& caches) { return caches.layouts.Size(); }

PangoFontMap* FontMap() {
  if (TheCaches().fontMap == nullptr) TheCaches().fontMap.reset(pango_cairo_font_map_new());
  return TheCaches().fontMap.get();
}

double CellPerEm(const PangoFontDescription* description) {
  FontKey key{FontDescriptionPtr(pango_font_description_copy(description))};
  pango_font_description_unset_fields(key.description.get(), PANGO_FONT_MASK_SIZE);
  if (const double* found = TheCaches().fontRatios.Find(key)) return *found;

  PangoContextPtr context = NewContext(/*singleBit=*/false);
  FontDescriptionPtr reference(pango_font_description_copy(key.description.get()));
  pango_font_description_set_absolute_size(reference.get(), kReferenceEmPixels * PANGO_SCALE);
  FontPtr font(pango_font_map_load_font(FontMap(), context.get(), reference.get()), g_object_unref);
  if (font == nullptr) return 0.0;  // not kept: a font may yet be installed
  MetricsPtr metrics(pango_font_get_metrics(font.get(), nullptr), pango_font_metrics_unref);
  const double cell =
      pango_font_metrics_get_ascent(metrics.get()) + pango_font_metrics_get_descent(metrics.get());
  return TheCaches().fontRatios.Add(std::move(key), cell / PANGO_SCALE / kReferenceEmPixels);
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

  const LayoutLookup lookup{singleBit, description, text, wrapWidth, alignment};
  const LayoutPtr* found = TheCaches().layouts.Find(lookup);
  if (found == nullptr) {
    LayoutPtr layout(pango_layout_new(context.context.get()), g_object_unref);
    pango_layout_set_font_description(layout.get(), description);
    pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
    if (wrapWidth >= 0) {
      pango_layout_set_width(layout.get(), wrapWidth);
      pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
      pango_layout_set_alignment(layout.get(), alignment);
    }
    found = &TheCaches().layouts.Add(
        {singleBit, FontDescriptionPtr(pango_font_description_copy(description)), text, wrapWidth,
         alignment},
        std::move(layout));
  }
  return LayoutPtr(PANGO_LAYOUT(g_object_ref(found->get())), g_object_unref);
}

}  // namespace Gdiplus::detail
