#pragma once
// Every class and enum scripts can reach, by dotted name ("flixel.FlxSprite").
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/ClassInfo.h"
#include "runtime/EnumValue.h"

namespace runtime {

class Registry {
 public:
  static Registry& instance();

  const ClassInfo* findClass(std::string_view dotted) const;
  const EnumInfo* findEnum(std::string_view dotted) const;
  // Returns the class with that name, creating it on first use (so registration order
  // across files never matters).
  ClassInfo* declareClass(std::string_view dotted, const ClassInfo* super);
  // A second name for a class (the language's typedefs): found, created and type-checked
  // as the class itself, which keeps its own name.
  void alias(std::string_view dotted, const ClassInfo* cls);
  EnumInfo* declareEnum(std::string_view dotted);
  // The same, giving the enum these constructors unless it has some already.
  EnumInfo* declareEnum(std::string_view dotted, std::vector<EnumInfo::Constructor> constructors);
  std::vector<std::string> classNames() const;

  // Bumped whenever members are added, so cached lookups know to rebuild.
  unsigned generation() const { return generation_; }
  void touch() { ++generation_; }

 private:
  std::unordered_map<std::string, std::unique_ptr<ClassInfo>> classes_;
  std::unordered_map<std::string, std::unique_ptr<EnumInfo>> enums_;
  std::unordered_map<std::string, const ClassInfo*> aliases_;
  unsigned generation_ = 0;
};

}  // namespace runtime
