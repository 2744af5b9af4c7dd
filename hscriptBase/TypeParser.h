#pragma once
// Reads the type hints of a script (x:Int, f:(a:Int) -> Void, {a:Int}, Array<Map<K, V>>)
// for its Parser: the tokens, the tree the types go into and the depth of nesting are the
// parser's, and a named function type's arguments are read as a function's (with the
// parser's expressions for what it must refuse).

#include <string>
#include <unordered_map>
#include <vector>

#include "hscriptBase/CType.h"

namespace hscriptBase {

class Parser;

class TypeParser {
 public:
  explicit TypeParser(Parser& parser) : p_(parser) {}
  TypeParser(const TypeParser&) = delete;
  TypeParser& operator=(const TypeParser&) = delete;

  // One type at the current token, with the arrows that follow it.
  TypeId parse();
  // A new text has a new tree: the types stored for the last one are gone.
  void forget() { pathTypes_.clear(); }

 private:
  TypeId path();
  // The list after "<" of a path, up to its ">".
  void params(CType& t);
  TypeId parenthesized();
  // The arguments of "(a:Int, ?b:String) -> R", as named types.
  std::vector<TypeId> namedArgs();
  TypeId function(std::vector<TypeId> args);  // the "-> R" after an argument list
  TypeId anon();
  TypeId next(TypeId t);

  Parser& p_;
  std::unordered_map<std::string, TypeId> pathTypes_;  // plain type names read so far
};

}  // namespace hscriptBase
