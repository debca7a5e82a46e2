// Matrices and the world transform of a context.
#include <cmath>
#include <new>
#include <numbers>

#include "platform/gdiplus/gp_objects.h"

namespace Gdiplus {
namespace {

// cairo_matrix_multiply(result, a, b) applies a first, then b.
void Combine(GpMatrix& matrix, const cairo_matrix_t& operation, MatrixOrder order) {
  cairo_matrix_t result;
  // Take a matrix that turns by 90 degrees and a translation by (10, 0). Appended, the move comes
  // after the turn and the origin ends at (10, 0); prepended, the origin is moved first and then
  // turned to (0, 10).
  if (order == MatrixOrderAppend) {
    cairo_matrix_multiply(&result, &matrix.matrix, &operation);
  } else {
    cairo_matrix_multiply(&result, &operation, &matrix.matrix);
  }
  matrix.matrix = result;
}

bool ValidOrder(MatrixOrder order) {
  // Combine treats every value other than append as prepend, so callers must turn away other
  // values first.
  return order == MatrixOrderPrepend || order == MatrixOrderAppend;
}

}  // namespace

Status GdipCreateMatrix(GpMatrix** matrix) {
  if (Status status = BeginCreation(matrix); status != Ok) return status;
  *matrix = new (std::nothrow) GpMatrix;
  if (*matrix == nullptr) return OutOfMemory;
  // Starting from identity, the first translation or rotation gives the same result in either
  // order.
  cairo_matrix_init_identity(&(*matrix)->matrix);
  return Ok;
}

Status GdipCloneMatrix(GpMatrix* matrix, GpMatrix** cloneMatrix) {
  if (Status status = BeginCreation(cloneMatrix); status != Ok) return status;
  if (matrix == nullptr) return InvalidParameter;
  *cloneMatrix = new (std::nothrow) GpMatrix;
  if (*cloneMatrix == nullptr) return OutOfMemory;
  (*cloneMatrix)->matrix = matrix->matrix;
  return Ok;
}

Status GdipTranslateMatrix(GpMatrix* matrix, REAL offsetX, REAL offsetY, MatrixOrder order) {
  if (Status status = CheckHandle(matrix); status != Ok) return status;
  // Checked before Combine, so a refused call leaves the matrix as it was and no NaN or infinity
  // gets into its elements.
  if (!detail::AllFinite({offsetX, offsetY}) || !ValidOrder(order)) return InvalidParameter;
  cairo_matrix_t translation;
  cairo_matrix_init_translate(&translation, offsetX, offsetY);
  Combine(*matrix, translation, order);
  return Ok;
}

Status GdipRotateMatrix(GpMatrix* matrix, REAL angle, MatrixOrder order) {
  if (Status status = CheckHandle(matrix); status != Ok) return status;
  if (!detail::AllFinite({angle}) || !ValidOrder(order)) return InvalidParameter;
  // With y growing downwards, cairo's positive rotation turns clockwise on screen.
  cairo_matrix_t rotation;
  // The angle comes in degrees and cairo takes radians: 90 becomes pi/2, which takes (1, 0) to (0,
  // 1).
  cairo_matrix_init_rotate(&rotation, angle * std::numbers::pi / 180.0);
  Combine(*matrix, rotation, order);
  return Ok;
}

Status GdipGetMatrixElements(const GpMatrix* matrix, REAL* matrixOut) {
  if (Status status = CheckHandle(matrix); status != Ok) return status;
  if (matrixOut == nullptr) return InvalidParameter;
  const cairo_matrix_t& m = matrix->matrix;
  // A point maps to x' = xx*x + xy*y + x0 and y' = yx*x + yy*y + y0. A pure translation by (5, 7)
  // is written as 1, 0, 0, 1, 5, 7; the caller's array must have room for all six.
  const double elements[6] = {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
  for (int i = 0; i < 6; ++i) matrixOut[i] = static_cast<REAL>(elements[i]);
  return Ok;
}

Status GdipDeleteMatrix(GpMatrix* matrix) {
  if (Status status = CheckHandle(matrix); status != Ok) return status;
  delete matrix;
  return Ok;
}

Status GdipGetWorldTransform(GpGraphics* graphics, GpMatrix* matrix) {
  if (Status status = CheckGraphics(graphics); status != Ok) return status;
  if (matrix == nullptr) return InvalidParameter;
  // Only the world transform is handed out, without the context's base matrix, which is combined
  // with it separately when drawing.
  matrix->matrix = graphics->world;
  return Ok;
}

Status GdipSetWorldTransform(GpGraphics* graphics, GpMatrix* matrix) {
  if (Status status = CheckGraphics(graphics); status != Ok) return status;
  if (matrix == nullptr) return InvalidParameter;
  // cairo would fail for good on a matrix it cannot invert; refuse it here instead.
  cairo_matrix_t inverse = matrix->matrix;
  const cairo_matrix_t& m = matrix->matrix;
  // The inversion overwrites its argument, hence the copy. Finite elements alone are not enough:
  // with xx and xy both 0 the plane collapses onto a line.
  if (!detail::AllFinite({m.xx, m.yx, m.xy, m.yy, m.x0, m.y0}) ||
      cairo_matrix_invert(&inverse) != CAIRO_STATUS_SUCCESS) {
    return InvalidParameter;
  }
  graphics->world = matrix->matrix;
  return Ok;
}

}  // namespace Gdiplus
