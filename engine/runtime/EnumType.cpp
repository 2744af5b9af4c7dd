/*
 * Gives each registered enum one lasting EnumType and makes its values. Reads, calls and creation
 * by name all turn the name into a constructor index and end in make, which checks the index and
 * the parameter count. Direct calls pass through call first, which fills in optional parameters
 * that were left out.
 */
#include "runtime/EnumType.h"

#include <unordered_map>

#include "runtime/Function.h"
#include "runtime/Registry.h"
#include "runtime/ScriptError.h"

namespace runtime {

Ref<EnumType> EnumType::of(const EnumInfo* info) {
  if (!info) return nullptr;
  // Never freed, so the types and their shared values last until the program ends.
  static auto* values = new std::unordered_map<const EnumInfo*, EnumType*>();
  EnumType*& slot = (*values)[info];
  if (!slot) {
    slot = new EnumType(info);
    // The map holds plain pointers, so this extra count stands for its own hold and keeps the type
    // alive when no Ref is left.
    slot->retain();
  }
  return Ref<EnumType>(slot);
}

Ref<EnumType> EnumType::find(std::string_view dotted) { return of(Registry::instance().findEnum(dotted)); }

Ref<EnumValue> EnumType::make(int index, std::vector<Dynamic> params) {
  if (index < 0 || index >= static_cast<int>(info_->constructors.size()))
    throw ScriptError("No such constructor index " + std::to_string(index) + " in " + info_->name);
  const auto& c = info_->constructors[index];
  if (static_cast<int>(params.size()) != c.params)
    throw ScriptError("Constructor " + info_->name + "." + c.name + " takes " + std::to_string(c.params) +
                      " parameters, got " + std::to_string(params.size()));
  if (info_->convert) info_->convert(*info_, index, params);
  if (c.params > 0) return runtime::make<EnumValue>(info_, index, std::move(params));
  // Grown on demand: asking for index 3 first makes four slots, and the others stay null until
  // their constructors are used.
  if (shared_.size() <= static_cast<size_t>(index)) shared_.resize(index + 1);
  if (!shared_[index]) shared_[index] = runtime::make<EnumValue>(info_, index);
  return shared_[index];
}

Ref<EnumValue> EnumType::make(std::string_view ctor, std::vector<Dynamic> params) {
  int index = info_->indexOf(ctor);
  if (index < 0) throw ScriptError("No such constructor " + std::string(ctor) + " in " + info_->name);
  return make(index, std::move(params));
}

Dynamic EnumType::getField(std::string_view name) {
  int index = info_->indexOf(name);
  if (index < 0) return Dynamic();
  if (info_->constructors[index].params == 0) return Dynamic(make(index));
  // The function may outlive the caller's reference, so it holds one of its own.
  Ref<EnumType> self(this);
  return Dynamic(
      makeFunction([self, index](Args a) { return Dynamic(self->call(index, a)); }, info_->constructors[index].params,
                   FunctionWork::Script));
}

Ref<EnumValue> EnumType::call(int index, Args args) {
  std::vector<Dynamic> params(args.begin(), args.end());
  if (index >= 0 && index < static_cast<int>(info_->constructors.size())) {
    const auto& c = info_->constructors[index];
    // With three parameters, one of them optional, two arguments are padded with a null. One
    // argument or four are left as they are, so make raises its count error.
    if (static_cast<int>(params.size()) < c.params && static_cast<int>(params.size()) >= c.params - c.optional)
      params.resize(c.params);
  }
  return make(index, std::move(params));
}

bool EnumType::hasField(std::string_view name) const { return info_->indexOf(name) >= 0; }

Dynamic EnumType::callMethod(std::string_view name, Args args) {
  int index = info_->indexOf(name);
  if (index < 0) throw ScriptError("Invalid call: " + info_->name + "." + std::string(name));
  // A constructor without parameters may be called too, with no arguments, and gives its shared
  // value.
  return Dynamic(call(index, args));
}

void EnumType::fieldNames(std::vector<std::string>& out) const {
  for (const auto& c : info_->constructors) out.push_back(c.name);
}

int EnumType::indexOf(const EnumInfo* info, const Dynamic& value) {
  int index = -1;
  if (auto* e = value.as<EnumValue>())
    index = e->type == info ? e->index : info->indexOf(e->name());
  else if (value.isString())
    index = info->indexOf(value.toString());
  else if (value.isNumber())
    index = value.toInt();
  // Names not found are already -1; the range check is mainly for plain numbers, which can be
  // negative or too large.
  return index >= 0 && index < static_cast<int>(info->constructors.size()) ? index : -1;
}

}  // namespace runtime
