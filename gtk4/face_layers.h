// The face a TgcCounter shows, as render nodes in the painter's three layers: the base, one node
// per wheel, and the lines on top. Laid over one another in order, they show the painter's whole
// picture pixel for pixel.
//
// Counters that look alike share their nodes: the base of a look with each sign it has shown, its
// lines, and each wheel's node at each position it has stood at, are painted once and kept while
// a counter of that look lives. A step paints only positions no counter of the look has shown
// before, and once the wheels have turned, nothing: the nodes are the same objects as before, so
// GTK's renderers keep what they made of them (the GL renderer its textures, the cairo renderer on
// X11 its copies on the server) and GTK redraws no more of the window than the wheels that moved.
#pragma once

#include <gtk/gtk.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "counter/counter_state.h"
#include "counter/number_format.h"
#include "platform/win/win_types.h"

struct RenderNodeUnref {
  void operator()(GskRenderNode* node) const { gsk_render_node_unref(node); }
};
using RenderNodePtr = std::unique_ptr<GskRenderNode, RenderNodeUnref>;

// What the nodes are painted for.
struct FaceCanvas {
  int width = 0;  // in pixels of the widget
  int height = 0;
  int scale = 1;  // device pixels per pixel
  COLORREF background = 0;
  // Cairo nodes for GTK's cairo renderer, which replays them as blits; texture nodes for the
  // others, which upload each texture once. GTK 4.8's cairo renderer converts every pixel of a
  // texture to floats and back each time it draws one.
  bool cairoNodes = false;

  auto operator<=>(const FaceCanvas&) const = default;
};

// Everything the face's pictures depend on but the wheels' positions.
struct FaceLook {
  FaceLook(const FaceCanvas& canvas, const CounterState& state);

  FaceCanvas canvas;
  std::int32_t style;
  std::int32_t digitCount;
  std::int32_t decimalCount;
  std::array<double, 4> layout;  // margin, cell insets and gap
  std::array<std::uint32_t, 6> colors;
  NumberFormat format;

  auto operator<=>(const FaceLook&) const = default;
};

class FacePictures;

class FaceLayers {
 public:
  // Brings the nodes up to date with the state on `canvas`, then adds them to `snapshot`. A face
  // too large for an image shows nothing.
  void Snapshot(GtkSnapshot* snapshot, const FaceCanvas& canvas, CounterState& state);

  // The canvas the nodes were last made for, if any.
  std::optional<FaceCanvas> Canvas() const;

 private:
  std::shared_ptr<FacePictures> pictures_;
};
