// Start-up counting, GdipAlloc/GdipFree and the live-object counts.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <set>
#include <string>

#include "platform/gdiplus/gdiplus_startup.h"
#include "platform/gdiplus/gp_objects.h"
#include "platform/gdiplus/session.h"

namespace Gdiplus {
namespace {

// One token per start-up not yet shut down. Made on first use and never destroyed, because the
// last GdiplusShutdown may come from the destructor of a static object (a program's
// application object), after this file's own statics are gone.
std::set<ULONG_PTR>& OpenTokens() {
  static std::set<ULONG_PTR>* const tokens = new std::set<ULONG_PTR>;
  return *tokens;
}
ULONG_PTR lastToken = 0;
Testing::ObjectCounts liveCounts{};
long allocSuccessesLeft = -1;  // below 0: GdipAlloc never fails on purpose

constexpr const char* kKindNames[] = {"Graphics", "Bitmap", "Path",         "Brush",     "Pen",
                                      "Matrix",   "Font",   "StringFormat", "AllocBlock"};
static_assert(std::size(kKindNames) == static_cast<std::size_t>(Testing::ObjectKind::Count));

// Objects alive at the last shutdown were never deleted by the program. As a debug runtime
// reports its leaks at exit, one line on stderr names them by kind, so that a long run of the
// real program can tell; a clean shutdown writes nothing.
void ReportLiveObjects() {
  long total = 0;
  std::string kinds;
  for (std::size_t kind = 0; kind < liveCounts.size(); ++kind) {
    if (liveCounts[kind] == 0) continue;
    total += liveCounts[kind];
    kinds += (kinds.empty() ? "" : ", ") + std::string(kKindNames[kind]) + " " +
             std::to_string(liveCounts[kind]);
  }
  if (!kinds.empty())
    std::fprintf(stderr, "GdiplusShutdown: %ld objects still alive: %s\n", total, kinds.c_str());
}

}  // namespace

namespace detail {

void CountObject(Testing::ObjectKind kind, int delta) {
  liveCounts[static_cast<std::size_t>(kind)] += delta;
}

bool Started() { return !OpenTokens().empty(); }

bool AllFinite(std::initializer_list<double> values) {
  for (double value : values) {
    if (!std::isfinite(value)) return false;
  }
  return true;
}

}  // namespace detail

Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input,
                      GdiplusStartupOutput* /*output*/) {
  if (token == nullptr || input == nullptr) return InvalidParameter;
  if (input->GdiplusVersion != 1) return UnsupportedGdiplusVersion;
  *token = ++lastToken;
  if (OpenTokens().empty()) detail::StartSession();
  OpenTokens().insert(*token);
  return Ok;
}

void GdiplusShutdown(ULONG_PTR token) {
  // A token that no open start-up gave out shuts nothing down.
  if (OpenTokens().erase(token) == 1 && OpenTokens().empty()) {
    detail::EndSession();
    ReportLiveObjects();
  }
}

void* GdipAlloc(std::size_t size) {
  if (allocSuccessesLeft == 0) return nullptr;
  if (allocSuccessesLeft > 0) --allocSuccessesLeft;
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block != nullptr) detail::CountObject(Testing::ObjectKind::AllocBlock, +1);
  return block;
}

void GdipFree(void* block) {
  if (block == nullptr) return;
  detail::CountObject(Testing::ObjectKind::AllocBlock, -1);
  std::free(block);
}

namespace Testing {

long LiveObjects(ObjectKind kind) { return liveCounts[static_cast<std::size_t>(kind)]; }

ObjectCounts LiveObjectCounts() { return liveCounts; }

ScopedAllocFailure::ScopedAllocFailure(long successes) : previous_(allocSuccessesLeft) {
  allocSuccessesLeft = successes;
}

ScopedAllocFailure::~ScopedAllocFailure() { allocSuccessesLeft = previous_; }

}  // namespace Testing
}  // namespace Gdiplus
