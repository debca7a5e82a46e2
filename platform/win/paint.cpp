/*
 * Tracks what must be redrawn in each window and runs the paint cycle. InvalidateRect grows the
 * window's invalid rectangle and tells the back end, which later calls events::Paint with a cairo
 * context. That context is lent to the window as its paint target while WM_PAINT is sent;
 * BeginPaint wraps it in a clipped device context and EndPaint gives it back. The invalid
 * rectangle and the erase request live in the window record, the open device contexts in a
 * separate map.
 */
#include "platform/win/paint.h"

#include <cairo.h>

#include <algorithm>
#include <map>

#include "platform/win/backend.h"
#include "platform/win/messages.h"
#include "platform/win/system.h"
#include "platform/win/window_table.h"

using namespace win;

namespace {

using win::detail::Find;
using win::detail::IsEmpty;

struct CairoDeleter {
  void operator()(cairo_t* cairo) const { cairo_destroy(cairo); }
};

// The device contexts handed out by BeginPaint, until EndPaint. They live apart from the window
// records so that a window destroyed in the middle of its paint leaves no dangling HDC.
std::map<HWND, std::unique_ptr<DeviceContext>>& PaintContexts() {
  static std::map<HWND, std::unique_ptr<DeviceContext>> contexts;
  return contexts;
}

// What a paint draws on when the back end lent nothing: a context clipped to nothing.
cairo_t* Nowhere() {
  static const std::unique_ptr<cairo_t, CairoDeleter> nowhere = [] {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    std::unique_ptr<cairo_t, CairoDeleter> cairo(cairo_create(surface));
    // The cairo context keeps its own reference to the surface, so only this function's reference
    // is dropped.
    cairo_surface_destroy(surface);
    cairo_rectangle(cairo.get(), 0, 0, 0, 0);
    cairo_clip(cairo.get());
    return cairo;
  }();
  return nowhere.get();
}

RECT Client(const win::detail::Window& window) {
  return {0, 0, window.rect.right - window.rect.left, window.rect.bottom - window.rect.top};
}

// An empty result is returned as all zeros: areas spanning x 0 to 10 and 20 to 30 would otherwise
// give a rectangle with left 20 and right 10.
RECT Intersection(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
         std::min(a.bottom, b.bottom)};
  return IsEmpty(r) ? RECT{} : r;
}

// Empty rectangles are left out, since their corners would stretch the box: joining {0,0,0,0} with
// {50,50,60,60} must give the latter, not {0,0,60,60}.
RECT Union(const RECT& a, const RECT& b) {
  if (IsEmpty(a)) return b;
  if (IsEmpty(b)) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

void EndAnyPaint(HWND window) {
  auto& contexts = PaintContexts();
  auto found = contexts.find(window);
  if (found == contexts.end()) return;
  // Pairs with the cairo_save in BeginPaint and removes its clip. It matters for the shared
  // context from Nowhere too, which outlives the paint and would otherwise pile up saved states.
  cairo_restore(found->second->cairo);
  contexts.erase(found);
}

}  // namespace

BOOL win::InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
  win::detail::Window* w = Find(window);
  if (w == nullptr) return FALSE;
  const RECT area = rect ? Intersection(*rect, Client(*w)) : Client(*w);
  // An area wholly outside the client area counts as success but changes nothing, not even the
  // erase request.
  if (IsEmpty(area)) return TRUE;
  w->invalid = Union(w->invalid, area);
  // Requests add up: a later call without `erase` does not cancel an earlier one that asked for
  // it.
  if (erase) w->eraseRequested = true;
  win::CurrentBackend().PaintRequested(window, area);
  return TRUE;
}

BOOL win::ValidateRect(HWND window, const RECT* rect) {
  win::detail::Window* w = Find(window);
  if (w == nullptr) return FALSE;
  // One rectangle cannot have a hole, so only a rectangle that covers it all validates.
  const RECT covered = rect ? Union(*rect, w->invalid) : RECT{};
  // The box around both equals the given rectangle exactly when that rectangle contains the
  // invalid one. With {10,10,20,20} invalid, {0,0,30,30} validates, but {0,0,15,30} joins to
  // {0,0,20,30} and changes nothing.
  if (rect == nullptr || (covered.left == rect->left && covered.top == rect->top &&
                          covered.right == rect->right && covered.bottom == rect->bottom)) {
    w->invalid = {};
    w->eraseRequested = false;
  }
  return TRUE;
}

BOOL win::GetUpdateRect(HWND window, RECT* rect, BOOL) {
  const win::detail::Window* w = Find(window);
  if (w == nullptr) return FALSE;
  if (rect != nullptr) *rect = w->invalid;
  return IsEmpty(w->invalid) ? FALSE : TRUE;
}

BOOL win::UpdateWindow(HWND window) {
  const win::detail::Window* w = Find(window);
  if (w == nullptr) return FALSE;
  if (!IsEmpty(w->invalid)) win::CurrentBackend().PaintNow(window);
  return TRUE;
}

HDC win::BeginPaint(HWND window, PAINTSTRUCT* paint) {
  win::detail::Window* w = Find(window);
  if (w == nullptr || paint == nullptr) return nullptr;
  *paint = PAINTSTRUCT{};
  // Cut to the client area again because the window may have shrunk since it was invalidated.
  paint->rcPaint = Intersection(w->invalid, Client(*w));
  const bool erase = w->eraseRequested;
  // Cleared before anything is sent or drawn, so that an invalidation made during the paint is
  // kept for another one.
  w->invalid = {};
  w->eraseRequested = false;

  auto& contexts = PaintContexts();
  auto& dc = contexts[window];
  // A second BeginPaint before EndPaint gets the same device context with its first clip, and a
  // single EndPaint closes both.
  if (!dc) {
    dc = std::make_unique<DeviceContext>();
    dc->cairo = w->paintTarget ? w->paintTarget : Nowhere();
    cairo_save(dc->cairo);
    const RECT& clip = paint->rcPaint;
    cairo_rectangle(dc->cairo, clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top);
    cairo_clip(dc->cairo);
  }
  paint->hdc = dc.get();
  if (erase) {
    // Sent once the clip is in place, so erasing cannot touch pixels outside the invalid
    // rectangle.
    const LRESULT erased =
        SendMessage(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(paint->hdc), 0);
    paint->fErase = erased ? FALSE : TRUE;
  }
  return paint->hdc;
}

BOOL win::EndPaint(HWND window, const PAINTSTRUCT*) {
  if (PaintContexts().count(window) == 0) return FALSE;
  EndAnyPaint(window);
  return TRUE;
}

void win::FillWithBrush(HDC dc, const RECT& rect, HBRUSH brush) {
  const int index = BrushColorIndex(brush);
  if (dc == nullptr || dc->cairo == nullptr || index < 0) return;
  const COLORREF color = GetSysColor(index);
  cairo_t* cairo = dc->Drawing();
  cairo_save(cairo);
  // Red is in the lowest byte of a COLORREF: 0xFF8000 gives red 0, green 128 / 255 and blue 1.
  cairo_set_source_rgb(cairo, (color & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0,
                       ((color >> 16) & 0xFF) / 255.0);
  cairo_rectangle(cairo, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
  cairo_fill(cairo);
  cairo_restore(cairo);
}

void win::events::Paint(HWND window, cairo_t* cairo, const RECT& area) {
  win::detail::Window* w = Find(window);
  if (w == nullptr || cairo == nullptr) return;
  const RECT exposed = Intersection(area, Client(*w));
  if (!IsEmpty(exposed)) {
    // What the back end lost must be drawn again from the background up.
    w->invalid = Union(w->invalid, exposed);
    w->eraseRequested = true;
  }
  // Nothing may be left to do, for instance when UpdateWindow painted the window after the back
  // end queued it.
  if (IsEmpty(w->invalid)) return;
  w->paintTarget = cairo;
  // The invalid rectangle is not cleared here; that happens when the handler calls BeginPaint or
  // ValidateRect.
  SendMessage(window, WM_PAINT, 0, 0);
  // The handler may have destroyed the window, so the record is looked up again instead of using
  // `w`.
  if (win::detail::Window* after = Find(window)) after->paintTarget = nullptr;
  // The context goes back to the back end now, whether or not the handler ended its paint.
  EndAnyPaint(window);
}
