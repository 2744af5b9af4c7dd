#pragma once
// Base of every value that scripts can hold by reference: engine and game classes,
// arrays, anonymous structures, maps, functions and enum values.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace runtime {

class Dynamic;
class ClassInfo;
using Args = std::span<const Dynamic>;

class Object {
 public:
  Object() = default;
  Object(const Object&) : refs_(0) {}
  Object& operator=(const Object&) { return *this; }
  virtual ~Object() = default;

  void retain() const noexcept { ++refs_; }
  void release() const noexcept {
    if (--refs_ == 0) delete this;
  }
  int refCount() const noexcept { return refs_; }

  // The registered class of this object (null for unregistered helpers).
  virtual const ClassInfo* classInfo() const;

  // By-name access used by scripts, reflection, tweens and settings. The defaults go
  // through the registered class; dynamic objects (anonymous structures, maps) override.
  // Unknown reads give null; unknown writes raise "Invalid field:" + name.
  virtual Dynamic getField(std::string_view name);
  virtual void setField(std::string_view name, const Dynamic& value);
  virtual bool hasField(std::string_view name) const;
  virtual Dynamic callMethod(std::string_view name, Args args);
  // Field names in declaration order (registered fields and properties, or dynamic keys).
  virtual void fieldNames(std::vector<std::string>& out) const;

  // The language's string form of this object.
  virtual std::string toString() const;

 private:
  mutable int refs_ = 0;
};

}  // namespace runtime
