#include "platform/gdiplus/session.h"

#include <cstdint>

namespace Gdiplus::detail {
namespace {

// A plain pointer, never destroyed by itself: the last GdiplusShutdown may come from the
// destructor of a static object (a program's application object), after this file's own
// statics are gone.
Session* current = nullptr;

LruBounds PoolBounds(const Testing::Mechanisms::Bounds& bounds) {
  return {bounds.pooled, SIZE_MAX};
}

}  // namespace

Session::Session()
    : pictures(mechanisms.bounds),
      text(NewTextCaches(mechanisms.bounds)),
      pool(PoolBounds(mechanisms.bounds)) {}

Session& TheSession() { return *current; }

void StartSession() { current = new Session; }

void EndSession() {
  delete current;
  current = nullptr;
}

}  // namespace Gdiplus::detail

namespace Gdiplus::Testing {

Mechanisms Mechanisms::AllOff() {
  Mechanisms off;
  off.memo = off.deferral = off.damage = off.layers = false;
  return off;
}

ScopedMechanisms::ScopedMechanisms(const Mechanisms& mechanisms)
    : previous_(detail::TheSession().mechanisms) {
  detail::Session& session = detail::TheSession();
  session.mechanisms = mechanisms;
  session.pictures.Bound(mechanisms.bounds);
  detail::BoundTextCaches(*session.text, mechanisms.bounds);
  session.pool.SetBounds(detail::PoolBounds(mechanisms.bounds));
}

ScopedMechanisms::~ScopedMechanisms() {
  detail::Session& session = detail::TheSession();
  session.mechanisms = previous_;
  session.pictures.Bound(previous_.bounds);
  detail::BoundTextCaches(*session.text, previous_.bounds);
  session.pool.SetBounds(detail::PoolBounds(previous_.bounds));
}

Remembered RememberedNow() {
  if (detail::current == nullptr) return {};
  return {detail::current->pictures.Size(), detail::LayoutsKept(*detail::current->text),
          detail::current->pool.Size(), true};
}

}  // namespace Gdiplus::Testing
