#include "platform/gdiplus/door.h"

#include <memory>
#include <utility>

#include "platform/gdiplus/bitmap_content.h"
#include "platform/gdiplus/session.h"

namespace Gdiplus::detail {
namespace {

using PathPtr = std::unique_ptr<cairo_path_t, decltype(&cairo_path_destroy)>;

// Tells cairo that the image may hold pixels. On an image it knows to be transparent, cairo
// draws a translucent colour or an image by another rounding than over pixels (it moves each
// pixel towards the source instead of composing the source over it); pictures are drawn and laid
// as over pixels, so every image drawn on is drawn on as one that holds them.
void HoldsPixels(cairo_surface_t* image) {
  cairo_surface_flush(image);
  cairo_surface_mark_dirty(image);
}

// Lays what the bitmap owes before it is read.
void SettleRead(const GpImage* reads) {
  if (reads != nullptr && reads->content != nullptr) reads->content->Settle();
}

// The picture of the recipe: drawn on a transparent image of the box's size at the target's
// scale, through a context set up as the target's and placed so that its device pixels are
// the target's; null when drawing fails.
SurfacePtr Rasterise(cairo_t* cairo, const DeviceBox& box, bool fromOrigin, double scale,
                     const Recipe& recipe) {
  const DeviceBox drawnBox =
      fromOrigin ? DeviceBox{0, 0, box.x + box.width, box.y + box.height} : box;
  SurfacePtr image(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, drawnBox.width, drawnBox.height),
                   cairo_surface_destroy);
  HoldsPixels(image.get());
  cairo_surface_set_device_scale(image.get(), scale, scale);
  cairo_surface_set_device_offset(image.get(), -drawnBox.x, -drawnBox.y);
  const CairoPtr picture(cairo_create(image.get()), cairo_destroy);
  cairo_matrix_t matrix;
  cairo_get_matrix(cairo, &matrix);
  cairo_set_matrix(picture.get(), &matrix);
  cairo_set_antialias(picture.get(), cairo_get_antialias(cairo));
  cairo_set_fill_rule(picture.get(), cairo_get_fill_rule(cairo));
  cairo_set_line_width(picture.get(), cairo_get_line_width(cairo));
  cairo_set_line_cap(picture.get(), cairo_get_line_cap(cairo));
  const PathPtr path(cairo_copy_path(cairo), cairo_path_destroy);
  if (path->status != CAIRO_STATUS_SUCCESS) return SurfacePtr(nullptr, cairo_surface_destroy);
  cairo_append_path(picture.get(), path.get());
  SettleRead(recipe.reads);
  const bool drawn =
      recipe.draw(picture.get()) == Ok && cairo_status(picture.get()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_flush(image.get());
  if (!drawn) return SurfacePtr(nullptr, cairo_surface_destroy);
  // From now on the picture is laid anywhere.
  cairo_surface_set_device_offset(image.get(), 0.0, 0.0);
  if (!fromOrigin) return image;
  SurfacePtr boxed(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, box.width, box.height),
                   cairo_surface_destroy);
  cairo_surface_set_device_scale(boxed.get(), scale, scale);
  Compose(boxed.get(), image.get(), {-box.x, -box.y, drawnBox.width, drawnBox.height},
          Laying::Source, {{0, 0, box.width, box.height}});
  cairo_surface_flush(boxed.get());
  return boxed;
}

// Lays the picture remembered for the drawing on the target, first making it when there is
// none. False, with nothing drawn, when the picture is too large to remember or drawing it
// fails.
bool LayRemembered(GpGraphics& graphics, const PictureTarget& target, Described described,
                   const Recipe& recipe) {
  const DeviceBox box = described.box;
  if (box.width <= 0 || box.height <= 0) return true;  // it covers no pixel
  Session& session = TheSession();
  if (BoxBytes(box) > session.mechanisms.bounds.largestPicture) return false;
  if (described.fromOrigin && BoxBytes({0, 0, box.x + box.width, box.y + box.height}) >
                                  session.mechanisms.bounds.largestPicture) {
    return false;
  }
  const Picture* found = session.pictures.Find(described.key);
  if (found == nullptr) {
    SurfacePtr image = Rasterise(graphics.cairo, box, described.fromOrigin, target.scale, recipe);
    if (image == nullptr) return false;
    found =
        &session.pictures.Add(std::move(described.key), std::move(image), described.opaqueColour);
  }
  if (graphics.content != nullptr) {
    graphics.content->Lay(*found, target, box);
  } else {
    Compose(cairo_get_target(graphics.cairo), found->image.get(), box, LayingOf(*found, target.op),
            target.clip);
  }
  return true;
}

}  // namespace

Status DrawThroughDoor(GpGraphics& graphics, const Recipe& recipe) {
  cairo_surface_t* surface = cairo_get_target(graphics.cairo);
  if (cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_IMAGE) HoldsPixels(surface);
  if (TheSession().mechanisms.memo) {
    if (const PictureTarget* target = Gdiplus::PictureTargetOf(graphics)) {
      if (std::optional<Described> described = recipe.describe(*target)) {
        if (LayRemembered(graphics, *target, std::move(*described), recipe)) return Ok;
      }
    }
  }
  if (graphics.content != nullptr) graphics.content->Forget();
  SettleRead(recipe.reads);
  return recipe.draw(graphics.cairo);
}

}  // namespace Gdiplus::detail
