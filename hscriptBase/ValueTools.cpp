/*
 * Lets scripts use the arena tree tools on their own records. The tree operations read the
 * argument through an ExprReader into a fresh Tree, run Tools on the ids and answer with values;
 * iter and map also turn each child id into a record for the script's callback. mk and expr work
 * on record fields directly and build no tree.
 */
#include "hscriptBase/ValueTools.h"

#include <memory>
#include <string>

#include "hscriptBase/ExprReader.h"
#include "hscriptBase/ExprValues.h"
#include "hscriptBase/Tools.h"
#include "runtime/Anon.h"
#include "runtime/Function.h"
#include "runtime/ScriptError.h"

namespace hscriptBase {

namespace {

using runtime::Dynamic;

// Runs before any tree is read, so a wrong callback fails at once, with the tool's name in the
// message.
runtime::Ref<runtime::Function> callback(const Dynamic& f, const char* where) {
  auto* fn = f.as<runtime::Function>();
  if (!fn) throw runtime::ScriptError(std::string("Tools.") + where + ": expected a function, got " + f.toString());
  return runtime::Ref<runtime::Function>(fn);
}

// A value that is not an object has no fields to read, so it throws with its text in the message.
Dynamic fieldOf(const Dynamic& record, const char* name) {
  runtime::Object* o = record.asObject();
  if (!o) throw runtime::ScriptError("Expected an expression record, got " + record.toString());
  return o->getField(name);
}

// No result becomes null, which a script can tell from an empty text.
Dynamic optionalText(const std::optional<std::string>& s) { return s ? Dynamic(*s) : Dynamic(); }

}  // namespace

void ValueTools::iter(const Dynamic& e, const Dynamic& f) {
  auto fn = callback(f, "iter");
  auto tree = std::make_shared<Tree>();
  ExprReader reader(*tree);
  ExprId root = reader.expr(e);
  ExprValues values(*tree, &reader);
  Tools::iter(*tree, root, [&](ExprId child) { (*fn)(values.expr(child)); });
}

Dynamic ValueTools::map(const Dynamic& e, const Dynamic& f) {
  auto fn = callback(f, "map");
  auto tree = std::make_shared<Tree>();
  ExprReader::takeOrigin(*tree, e);
  ExprReader reader(*tree);
  ExprId root = reader.expr(e);
  // map has to give back a rebuilt record, so it throws when there is no root; getIdent and
  // ctToType answer null for an absent argument instead.
  if (root == kNoExpr) throw runtime::ScriptError("Null expression");
  ExprValues values(*tree, &reader);
  // What f gives back is read into the same tree, so the new record holds f's very results.
  ExprId mapped = Tools::map(*tree, root, [&](ExprId child) { return reader.expr((*fn)(values.expr(child))); });
  return values.expr(mapped);
}

// Only the four position fields come from p, whose own kind is ignored. p must be an object, or
// fieldOf throws.
Dynamic ValueTools::mk(const Dynamic& e, const Dynamic& p) {
  return Dynamic(runtime::make<runtime::Anon>(
      std::vector<std::pair<runtime::String, Dynamic>>{{"e", e},
                                                       {"pmin", fieldOf(p, "pmin")},
                                                       {"pmax", fieldOf(p, "pmax")},
                                                       {"origin", fieldOf(p, "origin")},
                                                       {"line", fieldOf(p, "line")}}));
}

Dynamic ValueTools::expr(const Dynamic& e) { return fieldOf(e, "e"); }

Dynamic ValueTools::getIdent(const Dynamic& e) {
  // A local tree is enough here: the answer is a text, and no id outlives the call.
  Tree tree;
  ExprReader reader(tree);
  ExprId root = reader.expr(e);
  if (root == kNoExpr) return Dynamic();
  return optionalText(Tools::getIdent(tree, root));
}

Dynamic ValueTools::ctToType(const Dynamic& ct) {
  Tree tree;
  ExprReader reader(tree);
  TypeId t = reader.type(ct);
  if (t == kNoType) return Dynamic();
  return optionalText(Tools::ctToType(tree, t));
}

}  // namespace hscriptBase
