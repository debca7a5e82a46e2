/*
 * Keeps the program's strings, icons, dialog templates and version record in one table for the
 * whole process and serves them by number. The adding calls fill the table and the loading and
 * finding calls only look in it, so a resource must be added before it is asked for. Icons and
 * cursors are records behind made-up handles, checked against one map before use. No entry is ever
 * erased; adding a number again replaces its content.
 */
#include "platform/win/resources.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>

#include "platform/win/backend.h"
#include "platform/win/device_context.h"
#include "platform/win/system.h"

using namespace win;

namespace {

struct IconRecord {
  std::vector<win::SurfacePtr> images;  // none for a cursor
};

struct Resources {
  std::map<UINT, std::string> strings;
  std::map<WORD, HICON> iconsById;
  std::map<WORD, DialogTemplate> dialogs;
  std::map<HICON, IconRecord> icons;
  std::optional<win::VersionResource> version;
  // Handles count up by 4 from here (0x40000, 0x40004, and so on), so none is null and none is
  // given out twice.
  std::uintptr_t nextIcon = 0x40000;
  HCURSOR arrow = nullptr;
  HCURSOR current = nullptr;

  HICON NewIcon(std::vector<win::SurfacePtr> images) {
    const HICON icon = reinterpret_cast<HICON>(nextIcon);
    nextIcon += 4;
    icons[icon].images = std::move(images);
    return icon;
  }
};

// Built on the first call, so resources can be added from a static initialiser in another file,
// whatever order those run in.
Resources& TheResources() {
  static Resources resources;
  return resources;
}

const IconRecord* FindIcon(HICON icon) {
  auto found = TheResources().icons.find(icon);
  return found == TheResources().icons.end() ? nullptr : &found->second;
}

}  // namespace

HINSTANCE win::GetModuleHandle(LPCSTR moduleName) {
  // The program is its only module.
  return moduleName == nullptr ? reinterpret_cast<HINSTANCE>(std::uintptr_t{0x400000}) : nullptr;
}

int win::LoadString(HINSTANCE, UINT id, LPSTR buffer, int bufferSize) {
  auto found = TheResources().strings.find(id);
  if (found == TheResources().strings.end() || buffer == nullptr || bufferSize <= 0) return 0;
  // Leaves room for the terminator: a 10-byte string with a bufferSize of 8 gives min(10, 7) = 7
  // bytes, then the zero.
  const int count = std::min(static_cast<int>(found->second.size()), bufferSize - 1);
  std::memcpy(buffer, found->second.data(), static_cast<std::size_t>(count));
  buffer[count] = '\0';
  return count;
}

HICON win::LoadIcon(HINSTANCE, LPCSTR name) {
  // The number travels in the pointer value itself, so a name that is a real string is refused
  // before the cast.
  if (!IS_INTRESOURCE(name)) return nullptr;
  const WORD id = static_cast<WORD>(reinterpret_cast<std::uintptr_t>(name));
  auto found = TheResources().iconsById.find(id);
  return found == TheResources().iconsById.end() ? nullptr : found->second;
}

HCURSOR win::LoadCursor(HINSTANCE instance, LPCSTR name) {
  if (instance != nullptr || name != IDC_ARROW) return nullptr;
  Resources& resources = TheResources();
  // The arrow is made on first request and has no images, so DrawIcon returns FALSE for it.
  if (resources.arrow == nullptr) resources.arrow = resources.NewIcon({});
  return resources.arrow;
}

HCURSOR win::SetCursor(HCURSOR cursor) {
  // Null is accepted as "no cursor"; an unknown handle changes nothing.
  if (cursor != nullptr && FindIcon(cursor) == nullptr) return nullptr;
  const HCURSOR previous = TheResources().current;
  TheResources().current = cursor;
  if (cursor != previous) win::CurrentBackend().CursorChanged(cursor);
  return previous;
}

HCURSOR win::GetCursor() { return TheResources().current; }

BOOL win::DrawIcon(HDC dc, int x, int y, HICON icon) {
  const IconRecord* record = FindIcon(icon);
  if (dc == nullptr || dc->cairo == nullptr || record == nullptr || record->images.empty()) {
    return FALSE;
  }
  const int wanted = GetSystemMetrics(SM_CXICON);
  cairo_surface_t* best = nullptr;
  int bestDistance = 0;
  for (const win::SurfacePtr& image : record->images) {
    const int distance = std::abs(cairo_image_surface_get_width(image.get()) - wanted);
    // The strict comparison keeps the earlier image on a tie: for 32 wanted, widths 16 and 48 are
    // both 16 away and the one listed first is drawn.
    if (best == nullptr || distance < bestDistance) {
      best = image.get();
      bestDistance = distance;
    }
  }
  cairo_t* cairo = dc->Drawing();
  cairo_save(cairo);
  cairo_set_source_surface(cairo, best, x, y);
  cairo_rectangle(cairo, x, y, cairo_image_surface_get_width(best),
                  cairo_image_surface_get_height(best));
  cairo_fill(cairo);
  cairo_restore(cairo);
  return TRUE;
}

void win::AddStringResource(UINT id, std::string text) {
  TheResources().strings[id] = std::move(text);
}

void win::AddIconResource(WORD id, std::vector<SurfacePtr> images) {
  Resources& resources = TheResources();
  auto found = resources.iconsById.find(id);
  if (found != resources.iconsById.end()) {
    // The handle stays the same, so code that loaded the icon earlier draws the new images.
    resources.icons[found->second].images = std::move(images);
  } else {
    resources.iconsById[id] = resources.NewIcon(std::move(images));
  }
}

void win::AddDialogResource(WORD id, DialogTemplate dialogTemplate) {
  TheResources().dialogs[id] = std::move(dialogTemplate);
}

const DialogTemplate* win::FindDialogResource(LPCSTR name) {
  if (!IS_INTRESOURCE(name)) return nullptr;
  const WORD id = static_cast<WORD>(reinterpret_cast<std::uintptr_t>(name));
  auto found = TheResources().dialogs.find(id);
  return found == TheResources().dialogs.end() ? nullptr : &found->second;
}

// The pointers are borrowed: the record still owns the surfaces, and replacing the icon's images
// destroys them.
std::vector<cairo_surface_t*> win::IconImages(HICON icon) {
  std::vector<cairo_surface_t*> images;
  if (const IconRecord* record = FindIcon(icon)) {
    for (const SurfacePtr& image : record->images) images.push_back(image.get());
  }
  return images;
}

void win::SetVersionResource(VersionResource version) {
  TheResources().version = std::move(version);
}

const win::VersionResource* win::FindVersionResource() {
  const std::optional<VersionResource>& version = TheResources().version;
  return version ? &*version : nullptr;
}
