// The face a TgcCounter shows, composed from pictures of the painter's three layers
// (counter/counter_face.h): the base, each wheel at its position, the lines on top. The composed
// face is the painter's whole picture pixel for pixel, and a face that shows what it showed
// keeps its render node, so that GTK draws nothing new.
//
// Counters that look alike share those pictures: the base of a look with each sign it has shown,
// its lines, and each wheel at each position it has stood at are painted once and kept while a
// counter of that look lives. Once the wheels have turned, a step paints nothing: the node records
// the pictures, which cairo lays on one another as GTK draws the node.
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

// What the face is painted for.
struct FaceCanvas {
  int width = 0;  // in pixels of the widget
  int height = 0;
  int scale = 1;  // device pixels per pixel
  COLORREF background = 0;

  auto operator<=>(const FaceCanvas&) const = default;
};

// Everything the face's pictures depend on but the wheels' positions and the sign.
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

class ComposedFace {
 public:
  ComposedFace();
  ~ComposedFace();
  ComposedFace(const ComposedFace&) = delete;
  ComposedFace& operator=(const ComposedFace&) = delete;

  // Brings the face up to date with the state on `canvas`, then adds it to `snapshot`. A face
  // too large for an image shows nothing.
  void Snapshot(GtkSnapshot* snapshot, const FaceCanvas& canvas, CounterState& state);

  // The canvas the face was last made for, if any.
  std::optional<FaceCanvas> Canvas() const;

 private:
  struct Shown;
  std::shared_ptr<FacePictures> pictures_;
  std::unique_ptr<Shown> shown_;
};
