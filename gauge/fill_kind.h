// FillKind: the ways a GFill paints the inside of a shape (GFill::kind holds one). Apart from
// gauge/fill.h so that plain data naming a fill kind needs none of the drawing code.
#pragma once

#pragma GCC visibility push(default)

namespace GaugeV3 {

enum FillKind {
  FillSolid = 0,
  FillLinearHorizontal = 1,
  FillLinearVertical = 3,
  FillLinearBackwardDiagonal = 4,
  FillLinearForwardDiagonal = 5,
  FillPathGradient = 6,
  FillBandHorizontal = 7,
  FillBandVertical = 8,
  FillBandBackwardDiagonal = 9,
  FillBandForwardDiagonal = 10,
  FillImageFit = 100,
  FillImageStretch = 101,
  FillBounds = 102,
  FillImageCenter = 103,
};

}  // namespace GaugeV3

#pragma GCC visibility pop
