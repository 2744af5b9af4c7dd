/*
 * Turns declaration nodes into closures that run later against an Interp. For variables and
 * packages, what follows from the tree alone (modifiers, names, types, frame slots) is settled
 * while compiling and captured by value. Functions and imports capture only their node and look it
 * up in the running program. Checks that fail raise when the declaration runs, not while it is
 * compiled.
 */
#include "hscriptBase/DeclarationCompiler.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "runtime/WorkBudget.h"

namespace hscriptBase {

using runtime::Dynamic;

namespace {

// Whether a modifier makes a declaration of this kind a field of the script.
bool isDeclarationKind(ModifierField f, bool isFinal) {
  // An inline modifier counts only with its own keyword: InlineVar for var, InlineFinal for final.
  // InlineFunc falls to the default.
  switch (f) {
    case ModifierField::PrivateField:
    case ModifierField::PublicField:
      return true;
    case ModifierField::InlineVar:
      return !isFinal;
    case ModifierField::InlineFinal:
      return isFinal;
    default:
      return false;
  }
}

}  // namespace

// The initializer is compiled once, but the closure runs it separately for the type check, the
// local and the global. A public variable with a type therefore evaluates its expression three
// times.
Compiler::Code DeclarationCompiler::var(ExprId e, std::uint8_t outer) {
  const Tree& t = c_.p_.tree();
  const bool isFinal = c_.steps_[e].kind == ExprKind::EFinal;
  Modifier outerMod = Modifier::decode(outer);
  // Only noted here: a declaration in a branch that is never taken raises nothing.
  const bool misplaced = outerMod.present() && isDeclarationKind(outerMod.f, isFinal);
  Modifier own = t.modifier(e);
  // (A field of the script is a local of the run and a global.)
  const bool global = own.present() && isDeclarationKind(own.f, isFinal);
  Symbol name = c_.p_.nodeSymbol(e);
  ExprId valueNode = t.varValue(e);
  TypeId typeId = t.varType(e);
  const CType* type = typeId >= 0 ? &t.type(typeId) : nullptr;
  Code init = c_.value(valueNode, 0);
  // A final is marked by its flag and its entry carries no type; the declared type is still
  // checked against the initializer below.
  const std::uint8_t flags = isFinal ? LocalEntry::kFinal : 0;
  const CType* entryType = isFinal ? nullptr : type;
  // Its place in the frame, as Compiler::var gives one.
  const int slot = c_.plain_ && !c_.named(name) ? int(c_.scope_.size()) : -1;
  // Slots count from 0: with a scope size of 2 the variable gets slot 2, so 3 places are needed.
  if (slot >= 0) c_.grew(c_.scope_.size() + 1);
  const bool checks = type && valueNode >= 0;
  return [e, outer, misplaced, global, checks, name, type, flags, entryType, slot,
          init = std::move(init)](Interp& in) -> Dynamic {
    Compiler::enter(in, e);
    if (misplaced) in.raise(ErrorDef::make(ErrorKind::EUnexpected, in.modifierText(outer)));
    if (checks) {
      Dynamic first;
      // A false result ends the declaration before any local or global is made.
      if (!Compiler::run(in, init, first)) return Dynamic();
      in.checkTyped(type, first, name);
    }
    // Tested before the value to be stored is computed. Only a variable that becomes a global can
    // clash here.
    if (global && in.variables_->has(name)) in.raise(ErrorDef::make(ErrorKind::EDuplicate, Names::text(name)));
    Dynamic v;
    if (!Compiler::run(in, init, v)) return Dynamic();
    if (slot >= 0) {
      // Value, flags, type and name are all replaced, so a slot used before keeps none of them.
      FrameSlot& s = in.frame_[slot];
      s.entry.r = std::move(v);
      s.entry.flags = flags;
      s.entry.t = entryType;
      s.sym = name;
    } else {
      in.declareLocal(name, LocalEntry::make(std::move(v), flags, entryType));
    }
    if (global) {
      Dynamic g;
      // The local already stands at this point; a false result leaves only the global unset.
      if (!Compiler::run(in, init, g)) return Dynamic();
      in.variables_->put(name, g);
    }
    return Dynamic();
  };
}

Compiler::Code DeclarationCompiler::function(ExprId e) {
  // The value captures the scope by name.
  c_.captures(e);
  // Each run makes a new function object, so a function inside a loop captures the locals of its
  // own round.
  return [e](Interp& in) -> Dynamic {
    Compiler::enter(in, e);
    return makeFunction(in, e);
  };
}

Dynamic DeclarationCompiler::makeFunction(Interp& in, ExprId e) {
  const Program& p = *in.ctx_;
  const Tree& t = p.tree();
  ExprId body = t.body(e);
  std::uint8_t bodyMod = p.declModifier(body);
  Modifier bm = Modifier::decode(bodyMod);
  // InlineFunc is not in this list, so a body with that modifier passes.
  if (bm.present() && (bm.f == ModifierField::PrivateField || bm.f == ModifierField::InlineVar ||
                       bm.f == ModifierField::InlineFinal || bm.f == ModifierField::PublicField))
    in.raise(ErrorDef::make(ErrorKind::EUnexpected, in.modifierText(bodyMod)));
  Modifier own = t.modifier(e);
  bool flag =
      own.f == ModifierField::InlineFunc || own.f == ModifierField::PublicField || own.f == ModifierField::PrivateField;
  Symbol name = p.nodeSymbol(e);
  // An unmodified function skips this test and may take a name already in use.
  if (flag && name != kNoSymbol && (in.findLocal(name) || in.variables_->has(name)))
    in.raise(ErrorDef::make(ErrorKind::EDuplicate, Names::text(name)));

  // Charged before it is made: the object and at most every local of the scope.
  runtime::WorkBudget::claim(ScriptFunction::bytesWith(in.stack_.size() - in.base_));
  // The function shares ownership of its program. If ctxHold_ holds another program than the
  // running one, the aliasing shared_ptr points at ctx_ while sharing ctxHold_'s ownership.
  auto fn = runtime::make<ScriptFunction>(
      in.link_,
      in.ctxHold_ && in.ctxHold_.get() == in.ctx_ ? in.ctxHold_ : std::shared_ptr<const Program>(in.ctxHold_, in.ctx_),
      e);
  fn->name = name;
  auto params = t.functionArgs(e);
  fn->params = int(params.size());
  // For (a, ?b, c) params is 3 and minArgs is 2.
  fn->minArgs = int(std::count_if(params.begin(), params.end(), [](const FunctionArg& a) { return !a.opt; }));
  // The captured locals: the current scope, the latest entry of each name.
  for (std::size_t i = in.stack_.size(); i > in.base_; --i) {
    // Walks from the newest entry down: a stack of x, y, x yields the newer x, then y, and skips
    // the older x. The reversal below restores stack order: y, x.
    const LocalSlot& s = in.stack_[i - 1];
    bool shadowed =
        std::any_of(fn->captured.begin(), fn->captured.end(), [&](const LocalSlot& c) { return c.sym == s.sym; });
    if (!shadowed) fn->captured.push_back(s);
  }
  std::reverse(fn->captured.begin(), fn->captured.end());
  Dynamic value(fn);
  if (name != kNoSymbol) {
    if (in.depth != 0) {
      // Comes after the duplicate test, so a modified function in a call whose name is taken
      // reports EDuplicate, not EUnexpected.
      if (flag) in.raise(ErrorDef::make(ErrorKind::EUnexpected, in.modifierText(t.modifier(e).encode())));
      std::uint8_t flags = LocalEntry::kHasInline | (flag ? LocalEntry::kInline : 0);
      LocalEntry* entry = LocalEntry::make(value, flags);
      in.declareLocal(name, entry);
      // Added after the reversal, so the function's own entry stands last, behind a captured local
      // of the same name.
      fn->captured.push_back(LocalSlot{name, LocalRef(entry)});
    } else {
      in.variables_->put(name, value);
    }
  }
  if (t.functionDynamic(e) && name != kNoSymbol) {
    in.dynamicFuncs_.insert(name);
    // The name set above also covers globals; the flags are set only when a local of that name is
    // found.
    if (LocalEntry* l = in.findLocal(name)) l->flags |= LocalEntry::kHasDynamic | LocalEntry::kDynamic;
  }
  return value;
}

Compiler::Code DeclarationCompiler::import(ExprId e) {
  return [e](Interp& in) -> Dynamic {
    Compiler::enter(in, e);
    const Program& p = *in.ctx_;
    const ImportInfo& info = p.tree().importInfo(e);
    Symbol name = p.nodeSymbol(e);
    // An import without a name or with a null value defines nothing and raises no error.
    if (name != kNoSymbol && !info.value.isNull()) in.variables_->put(name, info.value);
    return Dynamic();
  };
}

Compiler::Code DeclarationCompiler::package(ExprId e) {
  Symbol name = c_.p_.nodeSymbol(e);
  std::string path = name == kNoSymbol ? std::string() : Names::text(name);
  std::string lower = path;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  // Any capital makes the lowered copy differ: "my.Pack" against "my.pack".
  const bool capitals = lower != path;
  return [e, path, capitals](Interp& in) -> Dynamic {
    Compiler::enter(in, e);
    if (capitals) in.raise(ErrorDef::make(ErrorKind::ECustom, "Package path cannot have capital letters."));
    // Reached only by a path without capitals, and skipped when no script is attached.
    if (in.script) in.script->setPackagePath(path);
    return Dynamic();
  };
}

}  // namespace hscriptBase
