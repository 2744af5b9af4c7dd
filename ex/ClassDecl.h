#pragma once
// A class declared by a class-mode module, as registered process-wide: its name, the
// package and imports of its module, its super-class type and its members. Keeps the
// module's tree alive, since member bodies and initial values live there.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hscriptBase/ModuleDecl.h"
#include "hscriptBase/Program.h"
#include "runtime/ClassMacros.h"
#include "runtime/Object.h"

namespace ex {

class ClassDecl : public runtime::Object {
  VORTA_CLASS(ClassDecl)
  using Imports = std::map<std::string, std::vector<std::string>>;

  std::string name;
  // The package of the module before the class (shared by the module's classes).
  std::shared_ptr<const std::vector<std::string>> pkg;
  // The module's imports: last part of the path to the whole path (shared, so imports
  // written after the class are seen by its methods).
  std::shared_ptr<Imports> imports;
  // The super-class type, already rewritten to its imported path; absent when none.
  std::optional<hscriptBase::CType> extend;
  std::vector<hscriptBase::FieldDecl> fields;
  bool isPrivate = false;
  bool isExtern = false;
  // The module's tree, prepared for running.
  std::shared_ptr<const hscriptBase::Program> program;

  // "a.b.C" for package a.b, else the name alone.
  std::string fullName() const;
  // The package joined with dots, or empty.
  std::string packageText() const;
  // Path parts joined with dots ("a.b.C").
  static std::string dotted(const std::vector<std::string>& parts);
  std::string toString() const override { return fullName(); }
};

}  // namespace ex
