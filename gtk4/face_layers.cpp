#include "gtk4/face_layers.h"

#include <cairo.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <map>
#include <unordered_map>
#include <utility>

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

  // The image as a node at its place in the face; the layer is spent.
  RenderNodePtr Node(bool cairoNode) {
    Gdiplus::GdipDeleteGraphics(graphics_.handle);
    graphics_.handle = nullptr;
    cairo_.reset();
    cairo_surface_flush(surface_.get());
    if (cairo_surface_status(surface_.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    const graphene_rect_t bounds =
        GRAPHENE_RECT_INIT(static_cast<float>(box_.x), static_cast<float>(box_.y),
                           static_cast<float>(box_.width), static_cast<float>(box_.height));
    if (cairoNode) {
      GskRenderNode* node = gsk_cairo_node_new(&bounds);
      const CairoPtr cairo(gsk_cairo_node_get_draw_context(node), cairo_destroy);
      cairo_set_source_surface(cairo.get(), surface_.get(), box_.x, box_.y);
      cairo_paint(cairo.get());
      return RenderNodePtr(node);
    }
    // The texture reads the image's own pixels, and keeps the image alive while it does.
    cairo_surface_t* surface = surface_.release();
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    GBytes* bytes = g_bytes_new_with_free_func(
        cairo_image_surface_get_data(surface), static_cast<gsize>(height) * stride,
        [](gpointer data) { cairo_surface_destroy(static_cast<cairo_surface_t*>(data)); }, surface);
    // GDK's default memory format is cairo's ARGB32 on either byte order.
    GdkTexture* texture = gdk_memory_texture_new(cairo_image_surface_get_width(surface), height,
                                                 GDK_MEMORY_DEFAULT, bytes, stride);
    g_bytes_unref(bytes);
    GskRenderNode* node = gsk_texture_node_new(texture, &bounds);
    g_object_unref(texture);
    return RenderNodePtr(node);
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

// Everything a face's painting needs, made when the first picture is missing: the painter's
// fonts and the process's settings it reads, set for this look and put back after.
class Painting {
 public:
  Painting(const FaceLook& look, CounterState& state)
      : scale_(look.canvas.scale),
        // The painter takes the background from the one system colour table of the process;
        // painting runs start to end on GTK's thread, so each look paints on its own.
        background_(COLOR_BTNFACE, look.canvas.background),
        scratch_({0, 0, 1, 1}, scale_),
        painter_(Gdiplus::RectF(0.0f, 0.0f, static_cast<float>(look.canvas.width),
                                static_cast<float>(look.canvas.height)),
                 state, (SetScale(scale_), scratch_.Graphics())) {}

  const CounterFacePainter& Painter() const { return painter_; }
  int Scale() const { return scale_; }

 private:
  // The wheel strips are bitmaps made for the screen: at its scale they match the face.
  static void SetScale(int scale) { win::SetDesktopScale(scale); }

  int scale_;
  SystemColorScope background_;
  Layer scratch_;
  CounterFacePainter painter_;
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

  // Paints whatever the state's wheels show that no counter of the look has shown yet, then
  // adds the face to `snapshot`.
  void Snapshot(GtkSnapshot* snapshot, CounterState& state) {
    const FaceCanvas& canvas = look_.canvas;
    if (canvas.width > kMaxSurfaceSide / canvas.scale ||
        canvas.height > kMaxSurfaceSide / canvas.scale) {
      return;
    }
    std::optional<Painting> painting;
    auto painter = [&]() -> const CounterFacePainter& {
      if (!painting) painting.emplace(look_, state);
      return painting->Painter();
    };
    const Box whole{0, 0, canvas.width, canvas.height};
    const BaseLook baseLook = LookOfBase(state);
    const BaseKey baseKey{baseLook.sign, baseLook.hiddenSeparators};
    auto base = bases_.find(baseKey);
    if (base == bases_.end()) {
      Layer layer(whole, canvas.scale);
      painter().DrawBase(layer.Graphics());
      base = bases_.emplace(baseKey, layer.Node(canvas.cairoNodes)).first;
    }
    if (base->second == nullptr) return;  // no image to be had
    gtk_snapshot_append_node(snapshot, base->second.get());
    const std::vector<WheelLook> looks = LookOfWheels(state);
    for (std::size_t i = 0; i < looks.size(); ++i) {
      const WheelKey key{i, std::bit_cast<std::uint64_t>(looks[i].position), looks[i].blankZero};
      auto found = wheels_.find(key);
      if (found == wheels_.end()) {
        if (i >= painter().WheelCount()) break;
        // A wheel's strip reaches a pixel beyond its window's right and bottom edges.
        Layer wheel(PixelBox(painter().Window(i), 1, canvas), canvas.scale);
        painter().DrawWheel(i, wheel.Graphics());
        if (wheels_.size() >= kMaxWheelPictures) wheels_.clear();
        found = wheels_.emplace(key, wheel.Node(canvas.cairoNodes)).first;
      }
      if (found->second != nullptr) gtk_snapshot_append_node(snapshot, found->second.get());
    }
    // Each line on an image of its own, of its own size: most of the face has none.
    if (!lines_) {
      lines_.emplace();
      for (const Gdiplus::RectF& box : painter().LineBoxes()) {
        Layer layer(PixelBox(box, 0, canvas), canvas.scale);
        painter().DrawLines(layer.Graphics());
        lines_->push_back(layer.Node(canvas.cairoNodes));
      }
    }
    for (const RenderNodePtr& line : *lines_) {
      if (line != nullptr) gtk_snapshot_append_node(snapshot, line.get());
    }
  }

 private:
  // A base by the sign it shows and the separators it hides: a few at most.
  using BaseKey = std::pair<SignShown, std::size_t>;
  struct WheelKey {
    std::size_t index;
    std::uint64_t position;  // bit for bit
    bool blankZero;
    bool operator==(const WheelKey&) const = default;
  };
  struct WheelKeyHash {
    std::size_t operator()(const WheelKey& key) const {
      return (std::hash<std::uint64_t>()(key.position) * 31 + key.index) * 2 + key.blankZero;
    }
  };

  FaceLook look_;
  std::map<BaseKey, RenderNodePtr> bases_;
  std::optional<std::vector<RenderNodePtr>> lines_;
  std::unordered_map<WheelKey, RenderNodePtr, WheelKeyHash> wheels_;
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

void FaceLayers::Snapshot(GtkSnapshot* snapshot, const FaceCanvas& canvas, CounterState& state) {
  const FaceLook look(canvas, state);
  if (pictures_ == nullptr || pictures_->Look() != look) pictures_ = FacePictures::For(look);
  pictures_->Snapshot(snapshot, state);
}

std::optional<FaceCanvas> FaceLayers::Canvas() const {
  if (pictures_ == nullptr) return std::nullopt;
  return pictures_->Look().canvas;
}
