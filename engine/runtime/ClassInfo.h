#pragma once
// A registered class: dotted name, base class, constructor, members in declaration
// order and statics. Filled by ClassBuilder; read by every by-name access.
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/Dynamic.h"

namespace runtime {

// One described argument of a method or constructor (ClassBuilder's arg("name") = default).
struct ArgInfo {
  std::string name;
  bool optional = false;
  Dynamic defaultValue;  // the default as a script value, when optional
};

struct Member {
  enum class Kind { Field, Property, Method };
  std::string name;
  Kind kind = Kind::Field;
  // Field/Property: read and (when not read-only) write. Statics get a null object.
  std::function<Dynamic(Object*)> get;
  std::function<void(Object*, const Dynamic&)> set;
  // Method (and constructor): call with converted arguments.
  std::function<Dynamic(Object*, Args)> call;
  // Number of script parameters, or -1 for a hand-written variadic call.
  int arity = -1;
  // The parameters' names and defaults, in order, when the binding describes them
  // (empty otherwise). The interpreter and the Lua host both read them from here.
  std::vector<ArgInfo> args;
  // Whether the class's field names list it (a field can be reached by name without).
  bool listed = true;
  // How many arguments a call must give: up to the last one without a default (none
  // when undescribed: left-out arguments of an undescribed binding read as null).
  int requiredCount() const;
};

class ClassInfo {
 public:
  ClassInfo(std::string name, const ClassInfo* super) : name_(std::move(name)), super_(super) {}

  const std::string& name() const { return name_; }
  const ClassInfo* super() const { return super_; }
  bool isSubclassOf(const ClassInfo* other) const;

  // Instance member, searched through base classes (resolved once, then cached).
  const Member* findMember(std::string_view name) const;
  // Static member of this class only.
  const Member* findStatic(std::string_view name) const;
  // Instance fields and properties, base classes first, in declaration order.
  std::vector<std::string> instanceFieldNames() const;
  std::vector<std::string> staticNames() const;
  std::vector<std::string> methodNames() const;

  bool canCreate() const {
    bind();
    return static_cast<bool>(ctor_.call);
  }
  // Creates an instance; null when the class has no constructor.
  Dynamic create(Args args) const;
  // The constructor's record ("new", its arity and described arguments).
  const Member& constructor() const {
    bind();
    return ctor_;
  }

  // Registration (ClassBuilder).
  Member& addMember(Member m);
  // A binding body, run with this class the first time its members, statics or
  // constructor are asked for rather than when its library loads: a session then
  // neither runs nor pages in the binding code of the many classes no script reaches.
  // Classes are reached from the game's thread only.
  using Binder = void (*)(ClassInfo&, void (*body)());
  void addBinder(Binder binder, void (*body)());
  Member& addStatic(Member m);
  void setConstructor(Member ctor) { ctor_ = std::move(ctor); }

  // Whether instances read fields by name exactly as Object::getField does (the class
  // does not override it), so a reader may keep the Member it found and call it again.
  bool plainFields() const { return plainFields_; }
  void setPlainFields(bool plain) { plainFields_ = plain; }
  // The same for calls by name (the class does not override Object::callMethod), so a
  // caller may keep the method it found and call it again.
  bool plainCalls() const { return plainCalls_; }
  void setPlainCalls(bool plain) { plainCalls_ = plain; }
  // A class of the game (not of the script language): its calls are the game's own work.
  bool gameWork() const { return gameWork_; }
  void setGameWork(bool game) { gameWork_ = game; }

 private:
  // Instance members of the class and its bases, looked up on every by-name access from
  // scripts, tweens and settings: an open-addressing table (power-of-two size, at most
  // half full) keyed by name, rebuilt when the registry's generation moves on.
  struct Slot {
    std::string_view name;
    const Member* member = nullptr;
  };
  void flatten() const;
  // This class and its bases, this one first, each bound.
  std::vector<const ClassInfo*> boundChain() const;
  void bind() const {
    if (!binders_.empty()) runBinders();
  }
  void runBinders() const;
  std::string name_;
  const ClassInfo* super_;
  Member ctor_;
  std::deque<Member> members_;
  std::deque<Member> statics_;
  std::unordered_map<std::string_view, const Member*> staticIndex_;
  mutable std::vector<Slot> flat_;
  mutable size_t flatMask_ = 0;
  mutable unsigned flatGeneration_ = ~0u;
  mutable std::vector<std::pair<Binder, void (*)()>> binders_;
  bool plainFields_ = false;
  bool plainCalls_ = false;
  bool gameWork_ = true;
};

}  // namespace runtime
