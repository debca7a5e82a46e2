#include "platform/gdiplus/picture_cache.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <list>
#include <memory>
#include <unordered_map>
#include <utility>

#include <pixman.h>

#include "platform/gdiplus/gp_objects.h"

namespace Gdiplus::detail {
namespace {

// Enough for the digits and wheel strips of a few counters rolling through every digit. The
// demo's three counters rolling to a value and back meet some 1500 pictures (11 MB), of which
// this keeps the latest; four times as many would keep them all, for 4 MB more, and fill with
// the pictures of every speed a user tries.
constexpr std::size_t kMaxPictures = 1024;
constexpr std::size_t kMaxBytes = std::size_t{32} << 20;
// The pictures an image is known to be made of are forgotten beyond this many: an image settled
// again and again, and never covered whole, would otherwise grow the list without end.
constexpr std::size_t kMaxLaid = 256;
// What an image holds is forgotten beyond this many bytes of keys: an image drawn on again and
// again, and never covered whole, would otherwise grow its key without end.
constexpr std::size_t kMaxContentBytes = std::size_t{16} << 10;
// A larger drawing is drawn directly: a few of them would crowd out everything else, and a
// face whose pictures no longer fit together would draw them all anew on every step.
constexpr std::size_t kMaxPictureBytes = kMaxBytes / 8;
// Pictures owed to a bitmap, and those it is known to be made of, keep their pixels alive after
// they leave the cache: a bitmap lays them on before it owes more than this, and forgets what
// it is made of beyond it. A face of 1920 x 480 owes its background and three frame rings,
// some 15 MB.
constexpr std::size_t kMaxOwedBytes = 4 * kMaxPictureBytes;

using ClipPtr = std::unique_ptr<cairo_rectangle_list_t, decltype(&cairo_rectangle_list_destroy)>;

struct Picture {
  PictureKey key;
  SurfacePtr image;  // at the target's device scale, no device offset
  std::size_t bytes;
  bool opaque;  // in every pixel: laid over anything, it is a copy
  // Never given to another picture, so that it names these pixels in what a bitmap holds far
  // more briefly than the key does; a picture made again under its key gets a new one.
  std::uint64_t serial;
};

struct Pictures {
  std::list<Picture> list;  // the most recently used first
  std::unordered_multimap<std::uint64_t, std::list<Picture>::iterator> byHash;
  std::size_t bytes = 0;
  std::uint64_t lastSerial = 0;
};

Pictures& ThePictures() {
  // Never destroyed: the last shutdown may come from a static destructor after this one.
  static Pictures* pictures = new Pictures;
  return *pictures;
}

// A picture laid on a bitmap, in its place. Remembered pictures never change, so two of them
// are the same picture when they are the same surface; whoever keeps one holds a reference, so
// that its address cannot come back as another picture's.
struct Laid {
  SurfacePtr picture;
  DeviceBox box;
  cairo_operator_t op;

  bool operator==(const Laid& other) const {
    return picture == other.picture && box.x == other.box.x && box.y == other.box.y &&
           box.width == other.box.width && box.height == other.box.height && op == other.op;
  }
};

// What a bitmap holds: its key while it is known, and the pictures it owes, in the order they
// were laid.
//
// Its pixels are also kept in mind as the pictures laid on them (`laid`), for as long as
// nothing else draws on it. Pictures owed from one that replaced everything (a back buffer's
// background) then need laying only where they differ from those already laid, index by
// index: every other pixel is made by the same pictures in the same order, and is already
// what they make. A face whose wheels roll lays only the wheels that moved.
struct Content {
  bool known = true;
  PictureKey key;
  std::vector<Laid> owed;
  std::size_t owedBytes = 0;
  bool owedReplace = false;  // the first picture owed replaced everything before it
  // From a replacing picture on, how many of the first pictures owed each cover at least half
  // of the image (a background and the frame rings over it), and the key up to them.
  std::size_t layers = 0;
  PictureKey layersKey;
  bool laidKnown = true;  // a new image holds no picture
  std::vector<Laid> laid;
  std::size_t laidBytes = 0;
};

// The user data under which an image surface keeps its content.
const cairo_user_data_key_t kContentKey{};

Content* ContentData(cairo_surface_t* surface) {
  return static_cast<Content*>(cairo_surface_get_user_data(surface, &kContentKey));
}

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

// Composes the picture onto the target with its first pixel on (box.x, box.y), within the clip's
// boxes: what cairo does for a fill of whole device pixels from a surface at a whole offset,
// without its state, path and pattern around it.
void Compose(cairo_surface_t* target, cairo_surface_t* picture, const DeviceBox& box,
             cairo_operator_t op, const std::vector<DeviceBox>& clip) {
  cairo_surface_flush(target);
  pixman_image_t* destination = PixmanImageOf(target);
  pixman_image_t* source = PixmanImageOf(picture);
  if (destination == nullptr || source == nullptr) return;
  const pixman_op_t pixmanOp = op == CAIRO_OPERATOR_SOURCE ? PIXMAN_OP_SRC : PIXMAN_OP_OVER;
  for (const DeviceBox& within : clip) {
    const int left = std::max(box.x, within.x);
    const int top = std::max(box.y, within.y);
    const int right = std::min(box.x + box.width, within.x + within.width);
    const int bottom = std::min(box.y + box.height, within.y + within.height);
    if (right <= left || bottom <= top) continue;
    pixman_image_composite32(pixmanOp, source, nullptr, destination, left - box.x, top - box.y, 0,
                             0, left, top, right - left, bottom - top);
  }
  cairo_surface_mark_dirty_rectangle(target, box.x, box.y, box.width, box.height);
}

bool Whole(double value) { return std::isfinite(value) && std::floor(value) == value; }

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

// The picture remembered for the key, now the most recently used; null when there is none.
const Picture* Find(const PictureKey& key) {
  Pictures& pictures = ThePictures();
  const auto [first, last] = pictures.byHash.equal_range(key.Hash());
  for (auto entry = first; entry != last; ++entry) {
    if (!(entry->second->key == key)) continue;
    // Splicing keeps every iterator valid.
    pictures.list.splice(pictures.list.begin(), pictures.list, entry->second);
    return &pictures.list.front();
  }
  return nullptr;
}

const Picture& Remember(const PictureKey& key, SurfacePtr image, std::size_t bytes) {
  Pictures& pictures = ThePictures();
  const bool opaque = Opaque(image.get());
  pictures.list.push_front({key, std::move(image), bytes, opaque, ++pictures.lastSerial});
  pictures.byHash.emplace(key.Hash(), pictures.list.begin());
  pictures.bytes += bytes;
  while (pictures.list.size() > kMaxPictures || pictures.bytes > kMaxBytes) {
    const auto last = std::prev(pictures.list.end());
    auto [first, end] = pictures.byHash.equal_range(last->key.Hash());
    while (first->second != last) ++first;
    pictures.byHash.erase(first);
    pictures.bytes -= last->bytes;
    pictures.list.pop_back();
  }
  return pictures.list.front();
}

void ClearOwed(Content& content) {
  content.owed.clear();
  content.owedBytes = 0;
  content.owedReplace = false;
  content.layers = 0;
}

void ForgetLaid(Content& content) {
  content.laidKnown = false;
  content.laid.clear();
  content.laidBytes = 0;
}

// The device pixels where two lists of pictures, each laid from one that replaced everything,
// can make different pixels: the boxes of the pictures that differ, index by index, as boxes
// apart from each other (laying a picture twice over a pixel would darken it).
std::vector<DeviceBox> Differing(const std::vector<Laid>& before, const std::vector<Laid>& after) {
  pixman_region32_t region;
  pixman_region32_init(&region);
  auto add = [&region](const DeviceBox& box) {
    pixman_region32_union_rect(&region, &region, box.x, box.y, static_cast<unsigned>(box.width),
                               static_cast<unsigned>(box.height));
  };
  for (std::size_t i = 0; i < std::max(before.size(), after.size()); ++i) {
    if (i < before.size() && i < after.size() && before[i] == after[i]) continue;
    if (i < before.size()) add(before[i].box);
    if (i < after.size()) add(after[i].box);
  }
  int count = 0;
  const pixman_box32_t* boxes = pixman_region32_rectangles(&region, &count);
  std::vector<DeviceBox> differing;
  for (int i = 0; i < count; ++i) {
    differing.push_back(
        {boxes[i].x1, boxes[i].y1, boxes[i].x2 - boxes[i].x1, boxes[i].y2 - boxes[i].y1});
  }
  pixman_region32_fini(&region);
  return differing;
}

std::size_t BoxBytes(const DeviceBox& box) {
  return std::size_t{4} * static_cast<std::size_t>(box.width) *
         static_cast<std::size_t>(box.height);
}

DeviceBox WholeOf(cairo_surface_t* surface) {
  return {0, 0, cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface)};
}

// The key of a picture of the whole surface holding what `content` names; `kind` tells apart
// the pictures made of the same content in different ways.
PictureKey WholeSurfaceKey(char kind, const PictureKey& content, cairo_surface_t* surface) {
  PictureKey key;
  key.Add(kind);
  key.AddPicture(content);
  key.Add(cairo_image_surface_get_width(surface));
  key.Add(cairo_image_surface_get_height(surface));
  key.Add(DeviceScaleOf(surface));
  return key;
}

// The picture of what the first pictures owed from a replacing one make together when each
// covers at least half of the image (a back buffer's background and frame rings), made on
// first use; null when there are fewer than two or it is too large to remember. Laid as one
// opaque copy, it saves composing each of them over whatever changed above them.
const Picture* LayersPicture(cairo_surface_t* surface, const Content& content) {
  const DeviceBox box = WholeOf(surface);
  const std::size_t bytes = BoxBytes(box);
  if (!content.owedReplace || content.layers < 2 || bytes > kMaxPictureBytes) return nullptr;
  const PictureKey key = WholeSurfaceKey('l', content.layersKey, surface);
  if (const Picture* found = Find(key)) return found;
  SurfacePtr image(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, box.width, box.height),
                   cairo_surface_destroy);
  if (cairo_surface_status(image.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  const std::vector<DeviceBox> whole{box};
  for (std::size_t i = 0; i < content.layers; ++i) {
    const Laid& layer = content.owed[i];
    Compose(image.get(), layer.picture.get(), layer.box, layer.op, whole);
  }
  cairo_surface_flush(image.get());
  return &Remember(key, std::move(image), bytes);
}

// Lays on what the surface owes before something draws on it directly. What a surface holds
// follows from its content key alone, so the result of laying two or more pictures is
// remembered as one picture of the whole surface under that key, and the next surface owing
// the same pictures (a back buffer's background and frame, on every step) takes one copy.
void SettleAsOne(cairo_surface_t* surface, Content& content) {
  const DeviceBox box = WholeOf(surface);
  const std::size_t bytes = BoxBytes(box);
  if (content.owed.size() < 2 || bytes > kMaxPictureBytes) {
    Settle(surface);
    return;
  }
  const PictureKey key = WholeSurfaceKey('u', content.key, surface);
  const std::vector<DeviceBox> whole{box};
  if (const Picture* found = Find(key)) {
    Compose(surface, found->image.get(), whole.front(), CAIRO_OPERATOR_SOURCE, whole);
    ClearOwed(content);
    return;
  }
  Settle(surface);
  SurfacePtr image(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, box.width, box.height),
                   cairo_surface_destroy);
  if (cairo_surface_status(image.get()) != CAIRO_STATUS_SUCCESS) return;
  Compose(image.get(), surface, whole.front(), CAIRO_OPERATOR_SOURCE, whole);
  cairo_surface_flush(image.get());
  Remember(key, std::move(image), bytes);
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

bool LayRememberedPicture(cairo_t* cairo, const PictureTarget& target, const PictureKey& key,
                          const DeviceBox& box, const std::function<bool(cairo_t*)>& draw) {
  const double scale = target.scale;
  if (box.width <= 0 || box.height <= 0) return true;  // it covers no pixel
  const std::size_t bytes = BoxBytes(box);
  if (bytes > kMaxPictureBytes) return false;

  const Picture* found = Find(key);
  if (found == nullptr) {
    SurfacePtr image = Draw(box, scale, draw);
    if (image == nullptr) return false;
    found = &Remember(key, std::move(image), bytes);
  }

  // Held apart from the list, which settling the target below may change.
  const SurfacePtr image(cairo_surface_reference(found->image.get()), cairo_surface_destroy);
  const bool opaque = found->opaque;
  const std::uint64_t serial = found->serial;
  // Over the target, an opaque picture gives its own pixels: copying them is cheaper.
  const cairo_operator_t op = opaque ? CAIRO_OPERATOR_SOURCE : target.op;
  cairo_surface_t* surface = cairo_get_target(cairo);
  Content* content = ContentData(surface);
  // An opaque picture over the whole image leaves nothing of what was there before: a bitmap
  // whose content was unknown knows it again.
  const bool replaces = opaque && target.unclipped && box.x == 0 && box.y == 0 &&
                        box.width == cairo_image_surface_get_width(surface) &&
                        box.height == cairo_image_surface_get_height(surface);
  if (content != nullptr && content->known &&
      (!target.unclipped || content->key.Size() > kMaxContentBytes)) {
    ForgetContent(surface);
  }
  if (content == nullptr || !(content->known || replaces)) {
    Compose(surface, image.get(), box, op, target.clip);
    return true;
  }
  if (replaces) {
    content->known = true;
    content->key = PictureKey();
    ClearOwed(*content);
    content->owedReplace = true;
  }
  if (content->owedBytes + bytes > kMaxOwedBytes) Settle(surface);
  content->owed.push_back(
      {SurfacePtr(cairo_surface_reference(image.get()), cairo_surface_destroy), box, op});
  content->owedBytes += bytes;
  content->key.Add(box);
  content->key.Add(op);
  content->key.Add(serial);
  if (content->owedReplace && content->layers + 1 == content->owed.size() &&
      2 * bytes >= BoxBytes(WholeOf(surface))) {
    content->layers = content->owed.size();
    content->layersKey = content->key;
  }
  return true;
}

void LayImage(cairo_t* cairo, const PictureTarget& target, cairo_surface_t* image, int x, int y) {
  Compose(cairo_get_target(cairo), image,
          {x, y, cairo_image_surface_get_width(image), cairo_image_surface_get_height(image)},
          target.op, target.clip);
}

void StartContent(cairo_surface_t* image) {
  cairo_surface_set_user_data(image, &kContentKey, new Content,
                              [](void* content) { delete static_cast<Content*>(content); });
}

void Settle(cairo_surface_t* surface) {
  Content* content = ContentData(surface);
  if (content == nullptr || content->owed.empty()) return;
  const DeviceBox whole = WholeOf(surface);
  std::vector<DeviceBox> within{whole};
  if (content->owedReplace && content->laidKnown) within = Differing(content->laid, content->owed);
  std::size_t first = 0;
  if (!within.empty()) {
    if (const Picture* layers = LayersPicture(surface, *content)) {
      Compose(surface, layers->image.get(), whole, CAIRO_OPERATOR_SOURCE, within);
      first = content->layers;
    }
  }
  for (std::size_t i = first; i < content->owed.size(); ++i) {
    const Laid& owed = content->owed[i];
    Compose(surface, owed.picture.get(), owed.box, owed.op, within);
  }
  if (content->owedReplace) {
    content->laid = std::move(content->owed);
    content->laidBytes = content->owedBytes;
    content->laidKnown = true;
  } else if (content->laidKnown) {
    std::move(content->owed.begin(), content->owed.end(), std::back_inserter(content->laid));
    content->laidBytes += content->owedBytes;
  }
  if (content->laid.size() > kMaxLaid || content->laidBytes > kMaxOwedBytes) ForgetLaid(*content);
  ClearOwed(*content);
}

void ForgetContent(cairo_surface_t* surface) {
  Content* content = ContentData(surface);
  if (content == nullptr || !content->known) return;
  SettleAsOne(surface, *content);
  content->known = false;
  content->key = PictureKey();
  ForgetLaid(*content);
}

void DiscardContent(cairo_surface_t* surface) {
  if (ContentData(surface) != nullptr) {
    cairo_surface_set_user_data(surface, &kContentKey, nullptr, nullptr);
  }
}

const PictureKey* ContentOf(cairo_surface_t* surface) {
  const Content* content = ContentData(surface);
  return content != nullptr && content->known ? &content->key : nullptr;
}

void ReleasePictures() {
  Pictures& pictures = ThePictures();
  pictures.byHash.clear();
  pictures.list.clear();
  pictures.bytes = 0;
}

}  // namespace Gdiplus::detail
