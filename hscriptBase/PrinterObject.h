#pragma once
// hscriptBase.Printer as scripts reach it: prints the reachable form of syntax trees and
// types (records and enum values) through the arena printer, and renders error records.
#include <optional>
#include <string>

#include "runtime/ClassMacros.h"
#include "runtime/Object.h"

namespace hscriptBase {

class PrinterObject : public runtime::Object {
  VORTA_CLASS(PrinterObject)
  PrinterObject() = default;

  // Start a new text, write the node or type into it, give the text.
  std::string exprToString(const runtime::Dynamic& e);
  std::string typeToString(const runtime::Dynamic& t);
  // Append to the text under way at the current indentation; an error before the first
  // exprToString or typeToString.
  void expr(const runtime::Dynamic& e);
  void type(const runtime::Dynamic& t);
  void add(const runtime::Dynamic& v);
  // " : " and the type, or nothing for null.
  void addType(const runtime::Dynamic& t);

  // A new printer's exprToString.
  static std::string print(const runtime::Dynamic& e);
  // "origin:line: message" of an error record (hscriptBase.Error, or a record with the
  // fields e, origin and line).
  static std::string errorToString(const runtime::Dynamic& e);

  std::optional<std::string> buf;
  std::string tabs;

 private:
  std::string& text();
};

}  // namespace hscriptBase
