#pragma once
// Put VORTA_CLASS(Name) first in the body of every class scripts can reach; its
// registration (VORTA_REGISTER in ClassBuilder.h) defines staticClass().
namespace runtime {
class ClassInfo;
}

#define VORTA_CLASS(Type)                           \
 public:                                            \
  static const ::runtime::ClassInfo* staticClass(); \
  const ::runtime::ClassInfo* classInfo() const override { return staticClass(); }
