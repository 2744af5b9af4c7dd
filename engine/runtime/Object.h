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
    if (--refs_ == 0) destroy();
  }
  int refCount() const noexcept { return refs_; }
  // Ends a hold a constructor took on itself without freeing: its maker takes it over.
  void releaseHeld() const noexcept { --refs_; }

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
  // Frees the object; a free nested deep inside others waits its turn in a list (values
  // nested millions deep are freed without running the stack out).
  void destroy() const noexcept;
  mutable int refs_ = 0;
};

// Held by a constructor that hands `this` to code which may count it and let go (a
// script run while the object is made): without it the count would fall to zero and
// free the object before its maker ever holds it.
class ConstructionHold {
 public:
  explicit ConstructionHold(const Object& o) noexcept : o_(o) { o_.retain(); }
  ~ConstructionHold() { o_.releaseHeld(); }
  ConstructionHold(const ConstructionHold&) = delete;
  ConstructionHold& operator=(const ConstructionHold&) = delete;

 private:
  const Object& o_;
};

}  // namespace runtime
