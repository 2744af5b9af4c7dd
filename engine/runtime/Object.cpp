#include "runtime/Object.h"

#include "runtime/ClassInfo.h"
#include "runtime/Dynamic.h"
#include "runtime/Function.h"
#include "runtime/ScriptError.h"

namespace runtime {

namespace {
// Frees under way on this thread, one inside another (an array freeing its items, an item
// freeing its own). Past kDeepestFree a free waits in the thread's list, taken up by the
// outermost one: a chain of values a script nested millions deep (`l = [l]` in a loop) is
// freed a thousand links at a time instead of by one recursion per link. Every free looks
// at the count, so it is kept where the thread reaches it in one load.
constexpr int kDeepestFree = 1000;
[[gnu::tls_model("initial-exec")]] thread_local int freeing = 0;
// Made when first needed (most threads never nest a thousand frees).
[[gnu::tls_model("initial-exec")]] thread_local std::vector<const Object*>* waiting = nullptr;
}  // namespace

void Object::destroy() const noexcept {
  if (freeing >= kDeepestFree) [[unlikely]] {
    if (!waiting) waiting = new std::vector<const Object*>();
    waiting->push_back(this);
    return;
  }
  ++freeing;
  delete this;
  if (freeing == 1 && waiting) [[unlikely]] {
    while (!waiting->empty()) {
      const Object* next = waiting->back();
      waiting->pop_back();
      delete next;
    }
  }
  --freeing;
}

const ClassInfo* Object::classInfo() const { return nullptr; }

Dynamic Object::getField(std::string_view name) {
  const ClassInfo* c = classInfo();
  const Member* m = c ? c->findMember(name) : nullptr;
  if (!m) return Dynamic();
  if (m->kind == Member::Kind::Method) {
    // A method read as a value is bound to this object.
    Ref<Object> self(this);
    const Member* method = m;
    return Dynamic(makeFunction([self, method](Args a) { return method->call(self.get(), a); }, m->arity,
                                FunctionWork::Script));
  }
  return m->get(this);
}

void Object::setField(std::string_view name, const Dynamic& value) {
  const ClassInfo* c = classInfo();
  const Member* m = c ? c->findMember(name) : nullptr;
  if (!m || !m->set) throw ScriptError("Invalid field:" + std::string(name));
  m->set(this, value);
}

bool Object::hasField(std::string_view name) const {
  const ClassInfo* c = classInfo();
  return c && c->findMember(name) != nullptr;
}

Dynamic Object::callMethod(std::string_view name, Args args) {
  const ClassInfo* c = classInfo();
  const Member* m = c ? c->findMember(name) : nullptr;
  if (m && m->kind == Member::Kind::Method) return m->call(this, args);
  Dynamic value = m ? m->get(this) : Dynamic();
  if (Function* f = value.as<Function>()) return f->call(args);
  throw ScriptError("Invalid call: " + std::string(name));
}

void Object::fieldNames(std::vector<std::string>& out) const {
  if (const ClassInfo* c = classInfo()) {
    auto names = c->instanceFieldNames();
    out.insert(out.end(), names.begin(), names.end());
  }
}

std::string Object::toString() const {
  const ClassInfo* c = classInfo();
  return c ? "[object " + c->name() + "]" : "[object]";
}

}  // namespace runtime
