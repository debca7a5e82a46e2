#include "gtk4/composed_face.h"

#include <cairo.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "counter/counter_face.h"
#include "counter/face_style.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/win/desktop.h"
#include "platform/win/device_context.h"
#include "platform/win/system.h"

namespace {

// cairo's largest image side.
constexpr int kMaxSurfaceSide = 32767;

using SurfacePtr = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using CairoPtr = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

// A box of whole pixels of the face.
struct Box {
  int x;
  int y;
  int width;
  int height;
};

// A picture of part of the face, in device pixels: the image and the box of the face it covers.
struct Picture {
  Picture(SurfacePtr image, const Box& where) : surface(std::move(image)), box(where) {}
  SurfacePtr surface;
  Box box;
};

struct RenderNodeUnref {
  void operator()(GskRenderNode* node) const { gsk_render_node_unref(node); }
};
using RenderNodePtr = std::unique_ptr<GskRenderNode, RenderNodeUnref>;

// One system colour set for the life of the object, and the one it replaced put back after.
class SystemColorScope {
 public:
  SystemColorScope(int index, COLORREF color) : index_(index), saved_(win::GetSysColor(index)) {
    win::SetSysColors(1, &index_, &color);
  }
  ~SystemColorScope() { win::SetSysColors(1, &index_, &saved_); }
  SystemColorScope(const SystemColorScope&) = delete;
  SystemColorScope& operator=(const SystemColorScope&) = delete;

 private:
  int index_;
  COLORREF saved_;
};

// A transparent image of a box of the face, in device pixels, with a graphics that draws on it
// in the face's coordinates.
class Layer {
 public:
  Layer(const Box& box, int scale)
      : box_(box),
        surface_(
            cairo_image_surface_create(CAIRO_FORMAT_ARGB32, box.width * scale, box.height * scale),
            cairo_surface_destroy),
        cairo_(nullptr, cairo_destroy) {
    // The painter sees the face's size in pixels; cairo paints it at the device scale.
    cairo_surface_set_device_scale(surface_.get(), scale, scale);
    cairo_.reset(cairo_create(surface_.get()));
    cairo_translate(cairo_.get(), -box.x, -box.y);
    dc_.cairo = cairo_.get();
    graphics_.SetStatus(Gdiplus::GdipCreateFromHDC(&dc_, &graphics_.handle));
    graphics_.SetStatus(
        Gdiplus::GdipSetSmoothingMode(graphics_.handle, Gdiplus::SmoothingModeDefault));
  }
  Layer(const Layer&) = delete;
  Layer& operator=(const Layer&) = delete;

  Gdiplus::Graphics* Graphics() { return &graphics_; }

  // The image, finished; the layer is spent.
  std::shared_ptr<const Picture> Finish() {
    Gdiplus::GdipDeleteGraphics(graphics_.handle);
    graphics_.handle = nullptr;
    cairo_.reset();
    cairo_surface_flush(surface_.get());
    return std::make_shared<const Picture>(std::move(surface_), box_);
  }

 private:
  Box box_;
  SurfacePtr surface_;
  CairoPtr cairo_;
  DeviceContext dc_;
  Gdiplus::Graphics graphics_;
};

// The whole pixels around a box the painter draws in, and `beyond` more on its right and bottom,
// with one more all round for edges drawn between pixels; no more than the face.
Box PixelBox(const Gdiplus::RectF& box, int beyond, const FaceCanvas& canvas) {
  const int left = std::max(0, static_cast<int>(std::floor(box.X)) - 1);
  const int top = std::max(0, static_cast<int>(std::floor(box.Y)) - 1);
  const int right =
      std::min(canvas.width, static_cast<int>(std::ceil(box.X + box.Width)) + beyond + 1);
  const int bottom =
      std::min(canvas.height, static_cast<int>(std::ceil(box.Y + box.Height)) + beyond + 1);
  return {left, top, std::max(1, right - left), std::max(1, bottom - top)};
}

// The wheel strips are bitmaps made for the screen: at its scale they match the face.
struct ScreenScale {
  explicit ScreenScale(int scale) { win::SetDesktopScale(scale); }
};

// Everything a face's painting needs: the painter's fonts and the process's settings it reads,
// set for the look and put back after. Made when the first missing picture is painted.
class Painting {
 public:
  Painting(const FaceLook& look, CounterState& state)
      : screen_(look.canvas.scale),
        // The painter takes the background from the one system colour table of the process;
        // painting runs start to end on GTK's thread, so each look paints on its own.
        background_(COLOR_BTNFACE, look.canvas.background),
        scratch_({0, 0, 1, 1}, look.canvas.scale),
        painter_(Gdiplus::RectF(0.0f, 0.0f, static_cast<float>(look.canvas.width),
                                static_cast<float>(look.canvas.height)),
                 state, scratch_.Graphics()) {}

  const CounterFacePainter& Painter() const { return painter_; }

 private:
  ScreenScale screen_;
  SystemColorScope background_;
  Layer scratch_;
  CounterFacePainter painter_;
};

// A painting made at the first call of Painter(), for one snapshot.
class LazyPainting {
 public:
  LazyPainting(const FaceLook& look, CounterState& state) : look_(look), state_(state) {}
  const CounterFacePainter& Painter() {
    if (!painting_) painting_.emplace(look_, state_);
    return painting_->Painter();
  }

 private:
  const FaceLook& look_;
  CounterState& state_;
  std::optional<Painting> painting_;
};

// A base by the sign it shows and the separators it hides: a few at most.
using BaseKey = std::pair<SignShown, std::size_t>;

struct WheelKey {
  std::uint64_t position;  // bit for bit
  bool blankZero;
  bool operator==(const WheelKey&) const = default;
};

// Wheel pictures one look keeps, at most: a counter of seven wheels that stops at every fifth of
// a digit shows 350. Beyond, the look forgets them all and starts again.
constexpr std::size_t kMaxWheelPictures = 1024;

}  // namespace

// The pictures of one look, shared by every counter that shows it.
class FacePictures {
 public:
  explicit FacePictures(const FaceLook& look) : look_(look) {}

  static std::shared_ptr<FacePictures> For(const FaceLook& look) {
    static std::map<FaceLook, std::weak_ptr<FacePictures>> looks;
    std::erase_if(looks, [](const auto& entry) { return entry.second.expired(); });
    std::weak_ptr<FacePictures>& shared = looks[look];
    std::shared_ptr<FacePictures> pictures = shared.lock();
    if (pictures == nullptr) {
      pictures = std::make_shared<FacePictures>(look);
      shared = pictures;
    }
    return pictures;
  }

  const FaceLook& Look() const { return look_; }

  bool Paintable() const {
    const FaceCanvas& canvas = look_.canvas;
    return canvas.width <= kMaxSurfaceSide / canvas.scale &&
           canvas.height <= kMaxSurfaceSide / canvas.scale;
  }

  std::shared_ptr<const Picture> Base(const BaseKey& key, LazyPainting& painting) {
    std::shared_ptr<const Picture>& base = bases_[key];
    if (base == nullptr) {
      Layer layer({0, 0, look_.canvas.width, look_.canvas.height}, look_.canvas.scale);
      painting.Painter().DrawBase(layer.Graphics());
      base = layer.Finish();
    }
    return base;
  }

  // Where each wheel draws.
  const std::vector<Box>& WheelBoxes(LazyPainting& painting) {
    if (!wheelBoxes_) {
      const CounterFacePainter& painter = painting.Painter();
      wheelBoxes_.emplace();
      // A wheel's strip reaches a pixel beyond its window's right and bottom edges.
      for (std::size_t i = 0; i < painter.WheelCount(); ++i) {
        wheelBoxes_->push_back(PixelBox(painter.Window(i), 1, look_.canvas));
      }
    }
    return *wheelBoxes_;
  }

  std::shared_ptr<const Picture> Wheel(std::size_t index, const WheelKey& key,
                                       LazyPainting& painting) {
    if (wheels_.size() <= index) wheels_.resize(index + 1);
    for (const auto& [known, picture] : wheels_[index]) {
      if (known == key) return picture;
    }
    if (pictureCount_ >= kMaxWheelPictures) {
      for (auto& pictures : wheels_) pictures.clear();
      pictureCount_ = 0;
    }
    Layer layer(WheelBoxes(painting)[index], look_.canvas.scale);
    painting.Painter().DrawWheel(index, layer.Graphics());
    ++pictureCount_;
    return wheels_[index].emplace_back(key, layer.Finish()).second;
  }

  // Each line on a picture of its own size: most of the face has none.
  const std::vector<std::shared_ptr<const Picture>>& Lines(LazyPainting& painting) {
    if (!lines_) {
      lines_.emplace();
      for (const Gdiplus::RectF& box : painting.Painter().LineBoxes()) {
        Layer layer(PixelBox(box, 0, look_.canvas), look_.canvas.scale);
        painting.Painter().DrawLines(layer.Graphics());
        lines_->push_back(layer.Finish());
      }
    }
    return *lines_;
  }

 private:
  FaceLook look_;
  std::map<BaseKey, std::shared_ptr<const Picture>> bases_;
  std::optional<std::vector<Box>> wheelBoxes_;
  // Each wheel's pictures by what they show; a wheel stands at few positions.
  std::vector<std::vector<std::pair<WheelKey, std::shared_ptr<const Picture>>>> wheels_;
  std::size_t pictureCount_ = 0;
  std::optional<std::vector<std::shared_ptr<const Picture>>> lines_;
};

// What a counter's face shows now, and the node that shows it.
struct ComposedFace::Shown {
  BaseKey base;
  std::vector<WheelKey> wheels;
  RenderNodePtr node;
};

FaceLook::FaceLook(const FaceCanvas& canvas, const CounterState& state)
    : canvas(canvas),
      style(state.style),
      digitCount(state.digitCount),
      decimalCount(state.decimalCount),
      layout{state.margin, state.cellInsetX, state.cellInsetY, state.cellGap},
      colors(state.colors),
      format(state.format) {
  // The painter writes a style's own digit colours into the state: the look has them before.
  if (const std::optional<StyleDigitColors>& digits = FaceStyleOf(style).digitColors) {
    colors[4] = digits->integer;
    colors[5] = digits->decimal;
  }
}

ComposedFace::ComposedFace() = default;
ComposedFace::~ComposedFace() = default;

namespace {

void Lay(cairo_t* cairo, const Picture& picture) {
  cairo_set_source_surface(cairo, picture.surface.get(), picture.box.x, picture.box.y);
  cairo_paint(cairo);
}

// The face as a cairo node that records the pictures laid on one another. Drawing it, GTK's
// renderers have cairo replay the recording into a new image, so the face is composed there,
// once, and the pictures, which never change, are recorded without a copy. A texture of a face
// kept and mended would cost a copy of the face each step, and GTK 4.8's cairo renderer would
// convert every pixel of it to floats and back each time it draws it.
RenderNodePtr RecordedNode(FacePictures& pictures, const BaseKey& base,
                           const std::vector<WheelKey>& wheels, LazyPainting& painting) {
  const FaceCanvas& canvas = pictures.Look().canvas;
  const graphene_rect_t bounds = GRAPHENE_RECT_INIT(0.0f, 0.0f, static_cast<float>(canvas.width),
                                                    static_cast<float>(canvas.height));
  GskRenderNode* node = gsk_cairo_node_new(&bounds);
  const CairoPtr cairo(gsk_cairo_node_get_draw_context(node), cairo_destroy);
  // The base covers the face: onto the empty image, a copy is what laying it over gives.
  cairo_set_operator(cairo.get(), CAIRO_OPERATOR_SOURCE);
  Lay(cairo.get(), *pictures.Base(base, painting));
  cairo_set_operator(cairo.get(), CAIRO_OPERATOR_OVER);
  for (std::size_t i = 0; i < wheels.size(); ++i) {
    Lay(cairo.get(), *pictures.Wheel(i, wheels[i], painting));
  }
  for (const std::shared_ptr<const Picture>& line : pictures.Lines(painting)) {
    Lay(cairo.get(), *line);
  }
  return RenderNodePtr(node);
}

}  // namespace

void ComposedFace::Snapshot(GtkSnapshot* snapshot, const FaceCanvas& canvas, CounterState& state) {
  const FaceLook look(canvas, state);
  if (pictures_ == nullptr || pictures_->Look() != look) {
    pictures_ = FacePictures::For(look);
    shown_.reset();
  }
  if (!pictures_->Paintable()) return;

  const BaseLook baseLook = LookOfBase(state);
  const BaseKey base{baseLook.sign, baseLook.hiddenSeparators};
  std::vector<WheelKey> wheels;
  for (const WheelLook& wheel : LookOfWheels(state)) {
    wheels.push_back({std::bit_cast<std::uint64_t>(wheel.position), wheel.blankZero});
  }
  if (shown_ == nullptr) shown_ = std::make_unique<Shown>();
  // The same face keeps its node, which GTK then knows needs no drawing.
  if (shown_->node == nullptr || shown_->base != base || shown_->wheels != wheels) {
    LazyPainting painting(look, state);
    shown_->node = RecordedNode(*pictures_, base, wheels, painting);
    shown_->base = base;
    shown_->wheels = std::move(wheels);
  }
  if (shown_->node != nullptr) gtk_snapshot_append_node(snapshot, shown_->node.get());
}

std::optional<FaceCanvas> ComposedFace::Canvas() const {
  if (pictures_ == nullptr) return std::nullopt;
  return pictures_->Look().canvas;
}
