/*
 * Changes a 2D affine transform in place, where a new step acts on the result of the steps already
 * there. Order therefore matters: moving and then scaling differs from scaling and then moving.
 * rotate, concat and invert compute their results into locals and store them together through
 * setTo.
 */
#include "openfl/geom/Matrix.h"

#include <cmath>

#include "runtime/ClassBuilder.h"

namespace openfl::geom {

void Matrix::identity() { setTo(1, 0, 0, 1, 0, 0); }

void Matrix::setTo(double na, double nb, double nc, double nd, double ntx, double nty) {
  a = na, b = nb, c = nc, d = nd, tx = ntx, ty = nty;
}

void Matrix::translate(double dx, double dy) {
  tx += dx;
  ty += dy;
}

// The translation is scaled too, because it was applied earlier: translate(10, 0) and then
// scale(2, 2) leaves tx at 20.
void Matrix::scale(double sx, double sy) {
  a *= sx, c *= sx, tx *= sx;
  b *= sy, d *= sy, ty *= sy;
}

void Matrix::rotate(double radians) { rotateWithTrig(std::cos(radians), std::sin(radians)); }

// Takes the cosine and sine ready-made, so a caller that already has them skips the trigonometry.
// With 0 and 1, a quarter turn, the point (1, 0) goes to (0, 1).
void Matrix::rotateWithTrig(double cs, double sn) {
  double na = a * cs - b * sn, nb = a * sn + b * cs;
  double nc = c * cs - d * sn, nd = c * sn + d * cs;
  double ntx = tx * cs - ty * sn, nty = tx * sn + ty * cs;
  setTo(na, nb, nc, nd, ntx, nty);
}

void Matrix::concat(const Matrix& m) {
  // Locals hold the new values because the old ones are still needed, and because m may be this
  // same matrix.
  double na = a * m.a + b * m.c, nb = a * m.b + b * m.d;
  double nc = c * m.a + d * m.c, nd = c * m.b + d * m.d;
  double ntx = tx * m.a + ty * m.c + m.tx, nty = tx * m.b + ty * m.d + m.ty;
  setTo(na, nb, nc, nd, ntx, nty);
}

void Matrix::invert() {
  double det = a * d - b * c;
  // A zero determinant, as after scale(0, 1), has no inverse. This branch avoids the division and
  // leaves a matrix that sends every point to (-tx, -ty).
  if (det == 0) {
    setTo(0, 0, 0, 0, -tx, -ty);
    return;
  }
  double na = d / det, nb = -b / det, nc = -c / det, nd = a / det;
  // Undoes the translation through the inverted linear part. With a = d = 2 and tx = 10, na is 0.5
  // and ntx is -5, so 30 goes back to 10.
  double ntx = -(na * tx + nc * ty), nty = -(nb * tx + nd * ty);
  setTo(na, nb, nc, nd, ntx, nty);
}

}  // namespace openfl::geom

VORTA_REGISTER(openfl::geom::Matrix, "openfl.geom.Matrix", runtime::Object) {
  using openfl::geom::Matrix;
  b.ctor<double, double, double, double, double, double>(runtime::arg("a") = 1, runtime::arg("b") = 0,
                                                         runtime::arg("c") = 0, runtime::arg("d") = 1,
                                                         runtime::arg("tx") = 0, runtime::arg("ty") = 0)
      .field("a", &Matrix::a)
      .field("b", &Matrix::b)
      .field("c", &Matrix::c)
      .field("d", &Matrix::d)
      .field("tx", &Matrix::tx)
      .field("ty", &Matrix::ty)
      .method("identity", &Matrix::identity)
      .method("setTo", &Matrix::setTo)
      .method("translate", &Matrix::translate)
      .method("scale", &Matrix::scale)
      .method("rotate", &Matrix::rotate)
      .method("invert", &Matrix::invert)
      .method("concat",
              [](Matrix& m, Matrix* o) {
                // A null matrix from a script is ignored.
                if (o) m.concat(*o);
              })
      .method("clone", [](Matrix& m) { return runtime::make<Matrix>(m); });
}
