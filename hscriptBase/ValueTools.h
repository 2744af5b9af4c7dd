#pragma once
// The tree tools on the reachable form of a syntax tree (the records and ExprDef values a
// script holds): each reads its argument into an arena tree and runs the arena's tools, so
// the children, the rebuilding and the type names follow one set of rules.
#include "runtime/Dynamic.h"

namespace hscriptBase {

class ValueTools {
 public:
  // Calls f once per direct child record of e.
  static void iter(const runtime::Dynamic& e, const runtime::Dynamic& f);
  // A new record of the same kind and position whose children are f of the old ones.
  static runtime::Dynamic map(const runtime::Dynamic& e, const runtime::Dynamic& f);
  // The record {e, pmin, pmax, origin, line} of kind e at the position of record p.
  static runtime::Dynamic mk(const runtime::Dynamic& e, const runtime::Dynamic& p);
  // The kind of a record.
  static runtime::Dynamic expr(const runtime::Dynamic& e);
  // The root name of a.b[1].c, or null.
  static runtime::Dynamic getIdent(const runtime::Dynamic& e);
  // The type name of a CType value, or null.
  static runtime::Dynamic ctToType(const runtime::Dynamic& ct);
};

}  // namespace hscriptBase
