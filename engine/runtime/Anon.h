#pragma once
// An anonymous structure: fields by name in insertion order (JSON objects read as these,
// so files written back keep their key order).
#include <unordered_map>
#include <utility>
#include <vector>

#include "runtime/Dynamic.h"

namespace runtime {

class Anon : public Object {
 public:
  Anon() = default;
  // Fields given in one go (their names must differ), as made objects of a known shape do.
  explicit Anon(std::vector<std::pair<String, Dynamic>> fields);

  Dynamic getField(std::string_view name) override;
  void setField(std::string_view name, const Dynamic& value) override;
  bool hasField(std::string_view name) const override;
  Dynamic callMethod(std::string_view name, Args args) override;
  void fieldNames(std::vector<std::string>& out) const override;
  // setField with the given string as the key of a new field, so structures made alike
  // share their keys' text (a reader that met the key before knows it by identity).
  void put(const String& name, const Dynamic& value);
  bool deleteField(std::string_view name);
  std::string toString() const override;
  const ClassInfo* classInfo() const override;

  // Direct access for C++ readers.
  const Dynamic* find(std::string_view name) const;
  const std::vector<std::pair<String, Dynamic>>& entries() const { return fields_; }
  size_t size() const { return fields_.size(); }
  // The field's place in entries(), -1 when there is none.
  int indexOf(std::string_view name) const;

 private:
  void add(String name, const Dynamic& value);
  void rebuildIndex();
  std::vector<std::pair<String, Dynamic>> fields_;
  std::unordered_map<std::string_view, int> index_;  // only used when there are many fields
};

}  // namespace runtime
