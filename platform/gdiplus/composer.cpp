#include "platform/gdiplus/composer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>

#include "platform/gdiplus/gp_objects.h"

namespace Gdiplus::detail {
namespace {

using ClipPtr = std::unique_ptr<cairo_rectangle_list_t, decltype(&cairo_rectangle_list_destroy)>;

bool Whole(double value) { return std::isfinite(value) && std::floor(value) == value; }

// The pixels of a 32-bit image surface as a pixman image sharing them, kept with the surface
// (an image surface's pixels stay where they are for its life); null without memory.
const cairo_user_data_key_t kPixmanKey{};

pixman_image_t* PixmanImageOf(cairo_surface_t* image) {
  if (auto* kept = static_cast<pixman_image_t*>(cairo_surface_get_user_data(image, &kPixmanKey))) {
    return kept;
  }
  const pixman_format_code_t format = cairo_image_surface_get_format(image) == CAIRO_FORMAT_RGB24
                                          ? PIXMAN_x8r8g8b8
                                          : PIXMAN_a8r8g8b8;
  pixman_image_t* made = pixman_image_create_bits(
      format, cairo_image_surface_get_width(image), cairo_image_surface_get_height(image),
      reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(image)),
      cairo_image_surface_get_stride(image));
  if (made == nullptr) return nullptr;
  if (cairo_surface_set_user_data(image, &kPixmanKey, made, [](void* kept) {
        pixman_image_unref(static_cast<pixman_image_t*>(kept));
      }) != CAIRO_STATUS_SUCCESS) {
    pixman_image_unref(made);
    return nullptr;
  }
  return made;
}

// Whether pixman composes to and from the image: it refuses images with a side of 32767 pixels
// or more, and then draws nothing.
bool Composable(cairo_surface_t* image) {
  constexpr int kPixmanSides = 0x7FFF;
  return cairo_image_surface_get_width(image) < kPixmanSides &&
         cairo_image_surface_get_height(image) < kPixmanSides;
}

// A channel times a factor, both 0..255, rounded as cairo rounds when it fills with a colour.
std::uint32_t CairoProduct(std::uint32_t channel, std::uint32_t factor) {
  const std::uint32_t t = channel * factor + 0x7F;
  return (t + (t >> 8)) >> 8;
}

// Lays the picture's pixels from (x, y) on the target's from (left, top), `width` x `height`,
// as cairo fills with an opaque colour (Laying::OpaqueColour): a pixel the picture does not
// cover stays, one it covers wholly takes the colour, and one it covers partly is the picture
// plus the pixel times what the coverage leaves, each channel at most 255.
void LayOpaqueColour(pixman_image_t* target, pixman_image_t* picture, int x, int y, int left,
                     int top, int width, int height) {
  const int targetStride = pixman_image_get_stride(target) / 4;
  const int pictureStride = pixman_image_get_stride(picture) / 4;
  std::uint32_t* targetRow = pixman_image_get_data(target) + top * targetStride + left;
  const std::uint32_t* pictureRow = pixman_image_get_data(picture) + y * pictureStride + x;
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      const std::uint32_t laid = pictureRow[column];
      const std::uint32_t coverage = laid >> 24;
      if (coverage == 0) continue;
      if (coverage == 0xFF) {
        // Most of a fill covers whole pixels: the run of them is copied at once.
        int end = column + 1;
        while (end < width && (pictureRow[end] >> 24) == 0xFF) ++end;
        std::copy(pictureRow + column, pictureRow + end, targetRow + column);
        column = end - 1;
        continue;
      }
      std::uint32_t& pixel = targetRow[column];
      std::uint32_t mixed = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t channel =
            ((laid >> shift) & 0xFF) + CairoProduct((pixel >> shift) & 0xFF, 0xFF - coverage);
        mixed |= std::min(channel, 0xFFu) << shift;
      }
      pixel = mixed;
    }
    targetRow += targetStride;
    pictureRow += pictureStride;
  }
}

}  // namespace

void Compose(cairo_surface_t* target, cairo_surface_t* picture, const DeviceBox& box, Laying laying,
             const std::vector<DeviceBox>& clip) {
  cairo_surface_flush(target);
  pixman_image_t* destination = PixmanImageOf(target);
  pixman_image_t* source = PixmanImageOf(picture);
  if (destination == nullptr || source == nullptr) return;
  const pixman_op_t pixmanOp = laying == Laying::Source ? PIXMAN_OP_SRC : PIXMAN_OP_OVER;
  for (const DeviceBox& within : clip) {
    const int left = std::max(box.x, within.x);
    const int top = std::max(box.y, within.y);
    const int right = std::min(box.x + box.width, within.x + within.width);
    const int bottom = std::min(box.y + box.height, within.y + within.height);
    if (right <= left || bottom <= top) continue;
    if (laying == Laying::OpaqueColour) {
      LayOpaqueColour(destination, source, left - box.x, top - box.y, left, top, right - left,
                      bottom - top);
      continue;
    }
    pixman_image_composite32(pixmanOp, source, nullptr, destination, left - box.x, top - box.y, 0,
                             0, left, top, right - left, bottom - top);
  }
  cairo_surface_mark_dirty_rectangle(target, box.x, box.y, box.width, box.height);
}

bool Opaque(cairo_surface_t* image) {
  const unsigned char* data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  const int width = cairo_image_surface_get_width(image);
  const int height = cairo_image_surface_get_height(image);
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
    for (int x = 0; x < width; ++x) {
      if (row[x] >> 24 != 0xFF) return false;
    }
  }
  return true;
}

std::size_t BoxBytes(const DeviceBox& box) {
  return std::size_t{4} * static_cast<std::size_t>(box.width) *
         static_cast<std::size_t>(box.height);
}

DeviceBox WholeOf(cairo_surface_t* image) {
  return {0, 0, cairo_image_surface_get_width(image), cairo_image_surface_get_height(image)};
}

DeviceExtents MappedExtents(const cairo_matrix_t& matrix, double scale, double x, double y,
                            double width, double height) {
  DeviceExtents extents{
      std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
      -std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
  for (const auto& [cornerX, cornerY] :
       {std::pair{x, y}, {x + width, y}, {x, y + height}, {x + width, y + height}}) {
    double deviceX = cornerX, deviceY = cornerY;
    cairo_matrix_transform_point(&matrix, &deviceX, &deviceY);
    extents.left = std::min(extents.left, deviceX * scale);
    extents.right = std::max(extents.right, deviceX * scale);
    extents.top = std::min(extents.top, deviceY * scale);
    extents.bottom = std::max(extents.bottom, deviceY * scale);
  }
  return extents;
}

std::optional<DeviceBox> BoxWithinTarget(cairo_t* cairo, const DeviceExtents& extents) {
  // cairo holds device coordinates in 24.8 fixed point. Beyond that range it gives up exactness
  // in ways that depend on the surface drawn on, so a drawing that reaches so far is drawn
  // directly, where a picture of it could light other pixels than drawing does.
  constexpr double kMaxReach = 1 << 22;
  if (!(std::fabs(extents.left) < kMaxReach && std::fabs(extents.top) < kMaxReach &&
        std::fabs(extents.right) < kMaxReach && std::fabs(extents.bottom) < kMaxReach)) {
    return std::nullopt;
  }
  // Each edge held within the target, so that extents far beyond it still make an int box.
  cairo_surface_t* surface = cairo_get_target(cairo);
  const double width = cairo_image_surface_get_width(surface);
  const double height = cairo_image_surface_get_height(surface);
  const double left = std::clamp(std::floor(extents.left), 0.0, width);
  const double top = std::clamp(std::floor(extents.top), 0.0, height);
  const double right = std::clamp(std::ceil(extents.right), left, width);
  const double bottom = std::clamp(std::ceil(extents.bottom), top, height);
  return DeviceBox{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                   static_cast<int>(bottom - top)};
}

std::optional<PictureTarget> PictureTargetOf(cairo_t* cairo) {
  cairo_surface_t* surface = cairo_get_target(cairo);
  if (cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) return std::nullopt;
  if (!Composable(surface)) return std::nullopt;
  double offsetX = 0.0, offsetY = 0.0;
  cairo_surface_get_device_offset(surface, &offsetX, &offsetY);
  if (offsetX != 0.0 || offsetY != 0.0) return std::nullopt;
  const cairo_format_t format = cairo_image_surface_get_format(surface);
  if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) return std::nullopt;
  const cairo_operator_t op = cairo_get_operator(cairo);
  if (op != CAIRO_OPERATOR_OVER && op != CAIRO_OPERATOR_SOURCE) return std::nullopt;
  const double scale = DeviceScaleOf(surface);
  cairo_matrix_t matrix;
  cairo_get_matrix(cairo, &matrix);
  cairo_identity_matrix(cairo);
  const ClipPtr clip(cairo_copy_clip_rectangle_list(cairo), cairo_rectangle_list_destroy);
  cairo_set_matrix(cairo, &matrix);
  if (clip->status != CAIRO_STATUS_SUCCESS) return std::nullopt;
  PictureTarget target{scale, false, {}, op, matrix};
  for (int i = 0; i < clip->num_rectangles; ++i) {
    const cairo_rectangle_t& r = clip->rectangles[i];
    const double x = r.x * scale, y = r.y * scale, width = r.width * scale,
                 height = r.height * scale;
    // Rectangles within the target, whose sides are at most kMaxImageSide.
    if (!Whole(x) || !Whole(y) || !Whole(width) || !Whole(height)) return std::nullopt;
    target.clip.push_back({static_cast<int>(x), static_cast<int>(y), static_cast<int>(width),
                           static_cast<int>(height)});
  }
  const int width = cairo_image_surface_get_width(surface);
  const int height = cairo_image_surface_get_height(surface);
  target.unclipped = target.clip.size() == 1 && target.clip[0].x == 0 && target.clip[0].y == 0 &&
                     target.clip[0].width == width && target.clip[0].height == height;
  return target;
}

PictureTarget NewContextTarget(cairo_surface_t* image) {
  PictureTarget target{
      DeviceScaleOf(image),
      true,
      {{0, 0, cairo_image_surface_get_width(image), cairo_image_surface_get_height(image)}},
      CAIRO_OPERATOR_OVER,
      {}};
  cairo_matrix_init_identity(&target.matrix);
  return target;
}

void Damage::Add(const DeviceBox& box) {
  pixman_region32_union_rect(&region_, &region_, box.x, box.y, static_cast<unsigned>(box.width),
                             static_cast<unsigned>(box.height));
}

std::vector<DeviceBox> Damage::Boxes() const {
  int count = 0;
  const pixman_box32_t* boxes =
      pixman_region32_rectangles(const_cast<pixman_region32_t*>(&region_), &count);
  std::vector<DeviceBox> apart;
  for (int i = 0; i < count; ++i) {
    apart.push_back(
        {boxes[i].x1, boxes[i].y1, boxes[i].x2 - boxes[i].x1, boxes[i].y2 - boxes[i].y1});
  }
  return apart;
}

}  // namespace Gdiplus::detail
