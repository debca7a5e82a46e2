#include "platform/gdiplus/picture_cache.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <list>
#include <memory>
#include <utility>

#include "platform/gdiplus/gp_objects.h"

namespace Gdiplus::detail {
namespace {

constexpr std::size_t kMaxPictures = 64;
constexpr std::size_t kMaxBytes = std::size_t{16} << 20;
// What an image holds is forgotten beyond this many bytes of keys: an image drawn on again and
// again, and never covered whole, would otherwise grow its key without end.
constexpr std::size_t kMaxContentBytes = std::size_t{16} << 10;
// A larger drawing is drawn directly: a few of them would crowd out everything else, and a
// face whose pictures no longer fit together would draw them all anew on every step.
constexpr std::size_t kMaxPictureBytes = kMaxBytes / 8;

using ClipPtr = std::unique_ptr<cairo_rectangle_list_t, decltype(&cairo_rectangle_list_destroy)>;

struct Picture {
  PictureKey key;
  SurfacePtr image;  // at the target's device scale, no device offset
  std::size_t bytes;
  bool opaque;  // in every pixel: laid over anything, it is a copy
};

struct Pictures {
  std::list<Picture> list;  // the most recently used first
  std::size_t bytes = 0;
};

Pictures& ThePictures() {
  // Never destroyed: the last shutdown may come from a static destructor after this one.
  static Pictures* pictures = new Pictures;
  return *pictures;
}

// The user data under which an image surface keeps its content.
const cairo_user_data_key_t kContentKey{};

PictureKey* Content(cairo_surface_t* surface) {
  return static_cast<PictureKey*>(cairo_surface_get_user_data(surface, &kContentKey));
}

bool Whole(double value) { return std::isfinite(value) && std::floor(value) == value; }

bool Opaque(cairo_surface_t* image) {
  const unsigned char* data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  for (int y = 0; y < cairo_image_surface_get_height(image); ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
    for (int x = 0; x < cairo_image_surface_get_width(image); ++x) {
      if (row[x] >> 24 != 0xFF) return false;
    }
  }
  return true;
}

SurfacePtr Draw(const DeviceBox& box, double scale, const std::function<bool(cairo_t*)>& draw) {
  SurfacePtr image(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, box.width, box.height),
                   cairo_surface_destroy);
  cairo_surface_set_device_scale(image.get(), scale, scale);
  cairo_surface_set_device_offset(image.get(), -box.x, -box.y);
  const CairoPtr cairo(cairo_create(image.get()), cairo_destroy);
  const bool drawn = draw(cairo.get()) && cairo_status(cairo.get()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_flush(image.get());
  if (!drawn) return SurfacePtr(nullptr, cairo_surface_destroy);
  // From now on the picture is laid anywhere.
  cairo_surface_set_device_offset(image.get(), 0.0, 0.0);
  return image;
}

}  // namespace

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
  if (!std::isfinite(extents.left + extents.top + extents.right + extents.bottom)) {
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
  double offsetX = 0.0, offsetY = 0.0;
  cairo_surface_get_device_offset(surface, &offsetX, &offsetY);
  if (offsetX != 0.0 || offsetY != 0.0) return std::nullopt;
  const double scale = DeviceScaleOf(surface);
  cairo_matrix_t matrix;
  cairo_get_matrix(cairo, &matrix);
  cairo_identity_matrix(cairo);
  const ClipPtr clip(cairo_copy_clip_rectangle_list(cairo), cairo_rectangle_list_destroy);
  cairo_set_matrix(cairo, &matrix);
  if (clip->status != CAIRO_STATUS_SUCCESS) return std::nullopt;
  for (int i = 0; i < clip->num_rectangles; ++i) {
    const cairo_rectangle_t& r = clip->rectangles[i];
    if (!Whole(r.x * scale) || !Whole(r.y * scale) || !Whole(r.width * scale) ||
        !Whole(r.height * scale)) {
      return std::nullopt;
    }
  }
  const cairo_rectangle_t* first = clip->num_rectangles == 1 ? clip->rectangles : nullptr;
  const bool unclipped = first != nullptr && first->x == 0.0 && first->y == 0.0 &&
                         first->width * scale == cairo_image_surface_get_width(surface) &&
                         first->height * scale == cairo_image_surface_get_height(surface);
  return PictureTarget{scale, unclipped, matrix};
}

bool LayRememberedPicture(cairo_t* cairo, const PictureTarget& target, const PictureKey& key,
                          const DeviceBox& box, const std::function<bool(cairo_t*)>& draw) {
  const double scale = target.scale;
  if (box.width <= 0 || box.height <= 0) return true;  // it covers no pixel
  const std::size_t bytes =
      std::size_t{4} * static_cast<std::size_t>(box.width) * static_cast<std::size_t>(box.height);
  if (bytes > kMaxPictureBytes) return false;

  Pictures& pictures = ThePictures();
  auto found = pictures.list.begin();
  while (found != pictures.list.end() && !(found->key == key)) ++found;
  if (found != pictures.list.end()) {
    pictures.list.splice(pictures.list.begin(), pictures.list, found);
  } else {
    SurfacePtr image = Draw(box, scale, draw);
    if (image == nullptr) return false;
    const bool opaque = Opaque(image.get());
    pictures.list.push_front({key, std::move(image), bytes, opaque});
    pictures.bytes += bytes;
    while (pictures.list.size() > kMaxPictures || pictures.bytes > kMaxBytes) {
      pictures.bytes -= pictures.list.back().bytes;
      pictures.list.pop_back();
    }
  }

  const Picture& picture = pictures.list.front();
  cairo_save(cairo);
  cairo_identity_matrix(cairo);
  cairo_new_path(cairo);
  // Over the target, an opaque picture gives its own pixels: copying them is cheaper.
  if (picture.opaque && cairo_get_operator(cairo) == CAIRO_OPERATOR_OVER) {
    cairo_set_operator(cairo, CAIRO_OPERATOR_SOURCE);
  }
  cairo_set_source_surface(cairo, picture.image.get(), box.x / scale, box.y / scale);
  cairo_pattern_set_filter(cairo_get_source(cairo), CAIRO_FILTER_NEAREST);
  cairo_rectangle(cairo, box.x / scale, box.y / scale, box.width / scale, box.height / scale);
  cairo_fill(cairo);
  cairo_restore(cairo);

  cairo_surface_t* surface = cairo_get_target(cairo);
  PictureKey* content = Content(surface);
  if (content == nullptr) return true;
  if (!target.unclipped || content->Size() > kMaxContentBytes) {
    ForgetContent(surface);
    return true;
  }
  // An opaque picture over the whole image leaves nothing of what was there before.
  const cairo_operator_t op = cairo_get_operator(cairo);
  if (picture.opaque && (op == CAIRO_OPERATOR_OVER || op == CAIRO_OPERATOR_SOURCE) && box.x == 0 &&
      box.y == 0 && box.width == cairo_image_surface_get_width(surface) &&
      box.height == cairo_image_surface_get_height(surface)) {
    *content = PictureKey();
  }
  content->Add(box);
  content->Add(op);
  content->AddPicture(key);
  return true;
}

void StartContent(cairo_surface_t* image) {
  cairo_surface_set_user_data(image, &kContentKey, new PictureKey,
                              [](void* content) { delete static_cast<PictureKey*>(content); });
}

void ForgetContent(cairo_surface_t* surface) {
  if (Content(surface) != nullptr)
    cairo_surface_set_user_data(surface, &kContentKey, nullptr, nullptr);
}

const PictureKey* ContentOf(cairo_surface_t* surface) { return Content(surface); }

void ReleasePictures() {
  Pictures& pictures = ThePictures();
  pictures.list.clear();
  pictures.bytes = 0;
}

}  // namespace Gdiplus::detail
