// The face a TgcCounter shows, kept as render nodes in the painter's three layers: the base and
// the lines on top, painted again only when the face's size, scale, background or node kind
// changes, and one node per wheel, painted again only when that wheel has moved. A step in which
// two wheels move paints those two small images and nothing else; GTK, finding the other nodes
// the same as in the last frame, redraws no more of the window than those two wheels.
//
// Laid over one another in order, the nodes show the painter's whole picture pixel for pixel.
#pragma once

#include <gtk/gtk.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "counter/counter_state.h"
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

  bool operator==(const FaceCanvas&) const = default;
};

class FaceLayers {
 public:
  // Brings the nodes up to date with the state's wheels on `canvas`, painting what changed,
  // then adds them to `snapshot`. A face too large for an image shows nothing.
  void Snapshot(GtkSnapshot* snapshot, const FaceCanvas& canvas, CounterState& state);

  // The canvas the nodes were last painted for, if any.
  const std::optional<FaceCanvas>& Canvas() const { return canvas_; }

 private:
  // A wheel's node and what it was painted from: the wheel's position, bit for bit.
  struct Wheel {
    RenderNodePtr node;
    std::uint64_t position = 0;
  };

  void Paint(const FaceCanvas& canvas, CounterState& state);

  std::optional<FaceCanvas> canvas_;
  RenderNodePtr base_;
  RenderNodePtr lines_;
  std::vector<Wheel> wheels_;
};
