/*
 * Bridges script values to the arena printer: each record or enum value is read into a Tree,
 * printed by a fresh Printer, and the result appended to buf. exprToString and typeToString begin
 * a new text and clear tabs, while the appending methods go through text(), which throws as long
 * as buf holds no value. The registration at the end gives scripts these same methods, with buf
 * and tabs open to them.
 */
#include "hscriptBase/PrinterObject.h"

#include "hscriptBase/ErrorValue.h"
#include "hscriptBase/ExprReader.h"
#include "hscriptBase/Printer.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ScriptError.h"

namespace hscriptBase {

using runtime::Dynamic;

std::string& PrinterObject::text() {
  if (!buf) throw runtime::ScriptError("Printer: no text under way (call exprToString or typeToString first)");
  return *buf;
}

std::string PrinterObject::exprToString(const Dynamic& e) {
  buf.emplace();
  tabs.clear();
  expr(e);
  return *buf;
}

std::string PrinterObject::typeToString(const Dynamic& t) {
  buf.emplace();
  tabs.clear();
  type(t);
  return *buf;
}

void PrinterObject::expr(const Dynamic& e) {
  // Taken before e is read, so that a missing text is reported ahead of a malformed node.
  std::string& out = text();
  auto tree = ExprReader::read(e);
  out += Printer().exprToString(*tree, tree->root(), tabs);
}

void PrinterObject::type(const Dynamic& t) {
  std::string& out = text();
  if (t.isNull()) throw runtime::ScriptError("Printer.type: null type");
  Tree tree;
  TypeId id = ExprReader(tree).type(t);
  out += Printer().typeToString(tree, id);
}

void PrinterObject::add(const Dynamic& v) { text() += v.toString(); }

void PrinterObject::addType(const Dynamic& t) {
  // Called for its check alone: without a text under way even a null type throws.
  text();
  if (t.isNull()) return;
  *buf += " : ";
  type(t);
}

std::string PrinterObject::print(const Dynamic& e) { return PrinterObject().exprToString(e); }

std::string PrinterObject::errorToString(const Dynamic& e) {
  if (auto* ev = e.as<ErrorValue>()) return ev->error.toString();
  runtime::Object* o = e.asObject();
  if (!o) throw runtime::ScriptError("Printer.errorToString: expected an error record, got " + e.toString());
  // The two positions are 0 because the rendered text holds just origin, line and message.
  Error err(ExprReader::errorDef(o->getField("e")), 0, 0, o->getField("origin").toString(),
            o->getField("line").toInt());
  return err.toString();
}

}  // namespace hscriptBase

using hscriptBase::PrinterObject;
using runtime::Dynamic;

VORTA_REGISTER(hscriptBase::PrinterObject, "hscriptBase.Printer", runtime::Object) {
  b.ctor<>()
      .prop(
          "buf", [](PrinterObject& p) { return p.buf ? Dynamic(*p.buf) : Dynamic(); },
          [](PrinterObject& p, const Dynamic& v) {
            // Null ends the text under way, so a later add throws; another value replaces the text
            // with its string form.
            if (v.isNull()) {
              p.buf.reset();
            } else {
              p.buf = v.toString();
            }
          })
      .field("tabs", &PrinterObject::tabs)
      .method("exprToString", &PrinterObject::exprToString)
      .method("typeToString", &PrinterObject::typeToString)
      .method("expr", &PrinterObject::expr)
      .method("type", &PrinterObject::type)
      .method("add", &PrinterObject::add)
      .method("addType", &PrinterObject::addType)
      .staticMethod("toString", &PrinterObject::print)
      .staticMethod("errorToString", &PrinterObject::errorToString);
}
