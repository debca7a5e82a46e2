#include "gtk4/face_layers.h"

#include <cairo.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

#include "counter/counter_face.h"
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

// The whole pixels a wheel may draw on: its window, the pixel its strip reaches beyond the
// right and bottom edges, and one more all round for a strip drawn between pixels; no more than
// the face.
Box WheelBox(const Gdiplus::RectF& window, const FaceCanvas& canvas) {
  const int left = std::max(0, static_cast<int>(std::floor(window.X)) - 1);
  const int top = std::max(0, static_cast<int>(std::floor(window.Y)) - 1);
  const int right =
      std::min(canvas.width, static_cast<int>(std::ceil(window.X + window.Width)) + 2);
  const int bottom =
      std::min(canvas.height, static_cast<int>(std::ceil(window.Y + window.Height)) + 2);
  return {left, top, std::max(1, right - left), std::max(1, bottom - top)};
}

}  // namespace

void FaceLayers::Paint(const FaceCanvas& canvas, CounterState& state) {
  const bool all = canvas_ != canvas;
  if (all) {
    canvas_ = canvas;
    base_.reset();
    lines_.reset();
    wheels_.clear();
    if (canvas.width > kMaxSurfaceSide / canvas.scale ||
        canvas.height > kMaxSurfaceSide / canvas.scale) {
      return;
    }
  } else if (base_ == nullptr) {
    return;  // too large to paint
  }
  std::vector<std::size_t> moved;
  for (std::size_t i = 0; i < wheels_.size(); ++i) {
    if (std::bit_cast<std::uint64_t>(state.wheels[i]->position) != wheels_[i].position) {
      moved.push_back(i);
    }
  }
  if (!all && moved.empty()) return;

  // The wheel strips are bitmaps made for the screen: at its scale they match the face.
  win::SetDesktopScale(canvas.scale);
  // The painter takes the background from the one system colour table of the process;
  // painting runs start to end on GTK's thread, so each widget paints on its own.
  const SystemColorScope systemBackground(COLOR_BTNFACE, canvas.background);
  const Gdiplus::RectF face(0.0f, 0.0f, static_cast<float>(canvas.width),
                            static_cast<float>(canvas.height));
  Layer scratch({0, 0, 1, 1}, canvas.scale);
  const CounterFacePainter painter(face, state, scratch.Graphics());
  const Box whole{0, 0, canvas.width, canvas.height};
  if (all) {
    Layer base(whole, canvas.scale);
    painter.DrawBase(base.Graphics());
    base_ = base.Node(canvas.cairoNodes);
    Layer lines(whole, canvas.scale);
    painter.DrawLines(lines.Graphics());
    lines_ = lines.Node(canvas.cairoNodes);
    wheels_.resize(painter.WheelCount());
    moved.resize(wheels_.size());
    for (std::size_t i = 0; i < moved.size(); ++i) moved[i] = i;
  }
  for (const std::size_t i : moved) {
    Layer wheel(WheelBox(painter.Window(i), canvas), canvas.scale);
    painter.DrawWheel(i, wheel.Graphics());
    wheels_[i] = {wheel.Node(canvas.cairoNodes),
                  std::bit_cast<std::uint64_t>(state.wheels[i]->position)};
  }
}

void FaceLayers::Snapshot(GtkSnapshot* snapshot, const FaceCanvas& canvas, CounterState& state) {
  Paint(canvas, state);
  if (base_ != nullptr) gtk_snapshot_append_node(snapshot, base_.get());
  for (const Wheel& wheel : wheels_) {
    if (wheel.node != nullptr) gtk_snapshot_append_node(snapshot, wheel.node.get());
  }
  if (lines_ != nullptr) gtk_snapshot_append_node(snapshot, lines_.get());
}
