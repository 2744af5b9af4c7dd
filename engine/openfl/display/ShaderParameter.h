#pragma once
// One declared uniform or attribute of a shader (bool, int or float kind, by the flags),
// with the value list scripts write and the GL location found when the program is built.
#include <string>
#include <vector>

#include "runtime/ClassMacros.h"
#include "runtime/Dynamic.h"

namespace openfl::display {

enum class ShaderParameterType {
  BOOL = 0,
  BOOL2,
  BOOL3,
  BOOL4,
  FLOAT,
  FLOAT2,
  FLOAT3,
  FLOAT4,
  INT,
  INT2,
  INT3,
  INT4,
  MATRIX2X2,
  MATRIX2X3,
  MATRIX2X4,
  MATRIX3X2,
  MATRIX3X3,
  MATRIX3X4,
  MATRIX4X2,
  MATRIX4X3,
  MATRIX4X4
};

class ShaderParameter : public runtime::Object {
  VORTA_CLASS(ShaderParameter)
  ShaderParameter() = default;

  // The value list as numbers (empty when unset or not a list).
  std::vector<double> numbers() const;
  bool hasValue() const;

  std::string name;
  int type = -1;  // a ShaderParameterType, or -1 for a type word the table does not know
  int index = -1;
  int __arrayLength = 1;
  int __length = 1;
  bool __isUniform = false;
  bool __isBool = false;
  bool __isInt = false;
  bool __isFloat = false;
  std::vector<float> __uniformMatrix;
  runtime::Dynamic value;  // a list, null until set
};

}  // namespace openfl::display
