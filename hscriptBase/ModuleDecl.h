#pragma once
// Module-level declarations (package, import, class, typedef) read by Parser::parseModule.
// Expressions and types inside them live in the module's Tree.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hscriptBase/CType.h"
#include "hscriptBase/Tree.h"

namespace hscriptBase {

enum class FieldKindTag : std::uint8_t { KFunction, KVar };
enum class ModuleDeclKind : std::uint8_t { DPackage, DImport, DClass, DTypedef };

// One member of a declared class.
struct FieldDecl {
  std::string name;
  std::vector<MetaEntry> meta;
  std::vector<FieldAccess> access;
  FieldKindTag kind = FieldKindTag::KVar;
  // KFunction: args, expr (the body), ret.
  std::vector<FunctionArg> args;
  TypeId ret = kNoType;
  // KVar: get, set (absent when not written), type, expr (initial value or none).
  std::optional<std::string> get;
  std::optional<std::string> set;
  TypeId type = kNoType;
  ExprId expr = kNoExpr;
};

struct ModuleDecl {
  ModuleDeclKind kind = ModuleDeclKind::DPackage;
  std::vector<std::string> path;  // DPackage, DImport
  bool everything = false;        // DImport with ".*"
  // DClass and DTypedef.
  std::string name;
  std::vector<MetaEntry> meta;
  bool isPrivate = false;
  bool isExtern = false;  // DClass only
  TypeId extend = kNoType;
  std::vector<TypeId> implement;
  std::vector<FieldDecl> fields;
  TypeId t = kNoType;  // DTypedef
};

// The result of reading a module: its declarations and the tree they point into.
struct Module {
  std::shared_ptr<Tree> tree;
  std::vector<ModuleDecl> decls;
};

}  // namespace hscriptBase
