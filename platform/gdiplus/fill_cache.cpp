#include "platform/gdiplus/fill_cache.h"

#include <cmath>
#include <cstring>
#include <list>
#include <memory>
#include <vector>

#include "platform/gdiplus/gp_objects.h"

namespace Gdiplus::detail {
namespace {

constexpr std::size_t kMaxEntries = 64;
constexpr std::size_t kMaxBytes = std::size_t{16} << 20;
// A larger fill is drawn directly: remembering it would crowd out everything else.
constexpr std::size_t kMaxEntryBytes = std::size_t{4} << 20;

using PathPtr = std::unique_ptr<cairo_path_t, decltype(&cairo_path_destroy)>;
using ClipPtr = std::unique_ptr<cairo_rectangle_list_t, decltype(&cairo_rectangle_list_destroy)>;

// A fill's description as bytes, compared whole.
class Key {
 public:
  template <typename T>
  void Add(const T& value) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
    bytes_.insert(bytes_.end(), bytes, bytes + sizeof value);
  }
  void Add(const cairo_path_t& path) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(path.data);
    bytes_.insert(bytes_.end(), bytes, bytes + sizeof(cairo_path_data_t) * path.num_data);
  }
  bool operator==(const Key&) const = default;

 private:
  std::vector<unsigned char> bytes_;
};

struct Entry {
  Key key;
  SurfacePtr image;
  int x, y;  // the device pixel of the target that the image's first pixel covers
  std::size_t bytes;
};

struct Cache {
  std::list<Entry> entries;  // the most recently used first
  std::size_t bytes = 0;
};

Cache& TheCache() {
  // Never destroyed: the last shutdown may come from a static destructor after this one.
  static Cache* cache = new Cache;
  return *cache;
}

// The brush's part of the key; false for a brush that is not remembered.
bool AddBrush(Key& key, const GpBrush& brush) {
  if (const auto* solid = std::get_if<SolidFill>(&brush.kind)) {
    key.Add('s');
    key.Add(solid->color);
    return true;
  }
  const auto* line = std::get_if<LineGradient>(&brush.kind);
  if (line == nullptr) return false;  // path gradients are made for the device they fill
  key.Add('l');
  key.Add(line->toUnitSquare);
  key.Add(line->start);
  key.Add(line->end);
  key.Add(line->extend);
  key.Add(line->color1);
  key.Add(line->color2);
  for (const auto& stop : line->blend) key.Add(stop);
  return true;
}

bool Whole(double value) { return std::isfinite(value) && std::floor(value) == value; }

// Whether every rectangle of the clip lies on whole device pixels; false for a clip that is
// no list of rectangles.
bool ClipOnWholePixels(cairo_t* cairo, double scale) {
  const ClipPtr clip(cairo_copy_clip_rectangle_list(cairo), cairo_rectangle_list_destroy);
  if (clip->status != CAIRO_STATUS_SUCCESS) return false;
  for (int i = 0; i < clip->num_rectangles; ++i) {
    const cairo_rectangle_t& r = clip->rectangles[i];
    if (!Whole(r.x * scale) || !Whole(r.y * scale) || !Whole(r.width * scale) ||
        !Whole(r.height * scale)) {
      return false;
    }
  }
  return true;
}

// The fill drawn alone onto transparent pixels covering the device box (x, y, width, height),
// or null when cairo could not.
SurfacePtr Rasterise(cairo_t* cairo, const GpBrush& brush, const cairo_path_t& path, double scale,
                     int x, int y, int width, int height) {
  SurfacePtr image(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height),
                   cairo_surface_destroy);
  cairo_surface_set_device_scale(image.get(), scale, scale);
  cairo_surface_set_device_offset(image.get(), -x, -y);
  const CairoPtr target(cairo_create(image.get()), cairo_destroy);
  cairo_matrix_t matrix;
  cairo_get_matrix(cairo, &matrix);
  cairo_set_matrix(target.get(), &matrix);
  cairo_set_fill_rule(target.get(), cairo_get_fill_rule(cairo));
  cairo_set_antialias(target.get(), cairo_get_antialias(cairo));
  cairo_append_path(target.get(), &path);
  const PatternPtr pattern = brush.MakePattern(target.get());
  if (pattern == nullptr) return SurfacePtr(nullptr, cairo_surface_destroy);
  cairo_set_source(target.get(), pattern.get());
  cairo_fill(target.get());
  cairo_surface_flush(image.get());
  if (cairo_status(target.get()) != CAIRO_STATUS_SUCCESS) {
    return SurfacePtr(nullptr, cairo_surface_destroy);
  }
  return image;
}

void Remember(Cache& cache, Entry entry) {
  cache.bytes += entry.bytes;
  cache.entries.push_front(std::move(entry));
  while (cache.entries.size() > kMaxEntries || cache.bytes > kMaxBytes) {
    cache.bytes -= cache.entries.back().bytes;
    cache.entries.pop_back();
  }
}

}  // namespace

bool FillFromCache(cairo_t* cairo, const GpBrush& brush) {
  cairo_surface_t* surface = cairo_get_target(cairo);
  if (cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) return false;
  double offsetX = 0.0, offsetY = 0.0;
  cairo_surface_get_device_offset(surface, &offsetX, &offsetY);
  if (offsetX != 0.0 || offsetY != 0.0) return false;
  const double scale = DeviceScaleOf(surface);

  Key key;
  if (!AddBrush(key, brush)) return false;
  const PathPtr path(cairo_copy_path(cairo), cairo_path_destroy);
  if (path->status != CAIRO_STATUS_SUCCESS) return false;
  cairo_matrix_t matrix;
  cairo_get_matrix(cairo, &matrix);
  key.Add(*path);
  key.Add(matrix);
  key.Add(cairo_get_fill_rule(cairo));
  key.Add(cairo_get_antialias(cairo));
  key.Add(scale);

  // The box of device pixels the fill can touch, in the target.
  cairo_identity_matrix(cairo);
  const bool clipOnWholePixels = ClipOnWholePixels(cairo, scale);
  double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
  cairo_fill_extents(cairo, &x1, &y1, &x2, &y2);
  cairo_set_matrix(cairo, &matrix);
  if (!clipOnWholePixels || !std::isfinite(x1 + y1 + x2 + y2)) return false;
  const double width = cairo_image_surface_get_width(surface);
  const double height = cairo_image_surface_get_height(surface);
  const double left = std::max(std::floor(x1 * scale), 0.0);
  const double top = std::max(std::floor(y1 * scale), 0.0);
  const double right = std::min(std::ceil(x2 * scale), width);
  const double bottom = std::min(std::ceil(y2 * scale), height);
  if (right <= left || bottom <= top) return true;  // nothing of the target is covered
  const auto bytes = static_cast<std::size_t>((right - left) * (bottom - top) * 4.0);
  if (bytes > kMaxEntryBytes) return false;
  const int x = static_cast<int>(left), y = static_cast<int>(top);

  Cache& cache = TheCache();
  auto found = cache.entries.begin();
  while (found != cache.entries.end() && !(found->x == x && found->y == y && found->key == key)) {
    ++found;
  }
  if (found != cache.entries.end()) {
    cache.entries.splice(cache.entries.begin(), cache.entries, found);
  } else {
    SurfacePtr image = Rasterise(cairo, brush, *path, scale, x, y, static_cast<int>(right - left),
                                 static_cast<int>(bottom - top));
    if (image == nullptr) return false;
    Remember(cache, {std::move(key), std::move(image), x, y, bytes});
  }

  // Laid on whole device pixels, one to one, under the context's clip and operator.
  const Entry& entry = cache.entries.front();
  cairo_save(cairo);
  cairo_identity_matrix(cairo);
  cairo_new_path(cairo);
  cairo_set_source_surface(cairo, entry.image.get(), 0.0, 0.0);
  cairo_pattern_set_filter(cairo_get_source(cairo), CAIRO_FILTER_NEAREST);
  cairo_rectangle(cairo, left / scale, top / scale, (right - left) / scale, (bottom - top) / scale);
  cairo_fill(cairo);
  cairo_restore(cairo);
  return true;
}

void ReleaseFillCache() {
  Cache& cache = TheCache();
  cache.entries.clear();
  cache.bytes = 0;
}

}  // namespace Gdiplus::detail
