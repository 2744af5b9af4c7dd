#pragma once
// A 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
#include "runtime/ClassMacros.h"
#include "runtime/Object.h"

namespace openfl::geom {

class Matrix : public runtime::Object {
  VORTA_CLASS(Matrix)
  Matrix() = default;
  Matrix(double a, double b, double c, double d, double tx, double ty) : a(a), b(b), c(c), d(d), tx(tx), ty(ty) {}
  Matrix(const Matrix& o) : runtime::Object(), a(o.a), b(o.b), c(o.c), d(o.d), tx(o.tx), ty(o.ty) {}
  Matrix& operator=(const Matrix& o) {
    a = o.a, b = o.b, c = o.c, d = o.d, tx = o.tx, ty = o.ty;
    return *this;
  }

  void identity();
  void setTo(double na, double nb, double nc, double nd, double ntx, double nty);
  // Each of these appends a transform applied after the current one.
  void translate(double dx, double dy);
  void scale(double sx, double sy);
  void rotate(double radians);
  void rotateWithTrig(double cosA, double sinA);
  // this = this followed by m.
  void concat(const Matrix& m);
  void invert();

  double transformX(double x, double y) const { return a * x + c * y + tx; }
  double transformY(double x, double y) const { return b * x + d * y + ty; }

  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
};

}  // namespace openfl::geom
