#pragma once
// One object of a class declared in class mode: its own interpreter holding its member
// variables, caches of its members by name, and optionally a super-class object (a game
// object created by class name, or another script-class instance).
#include <map>
#include <string>

#include "ex/ClassDecl.h"
#include "runtime/Dynamic.h"
#include "runtime/haxe/ds/StringMap.h"

namespace ex {

class InterpEx;

class ScriptClass : public runtime::Object {
  VORTA_CLASS(ScriptClass)
  // A new instance: member values, then the constructor (or the super-class object).
  static runtime::Ref<ScriptClass> create(runtime::Ref<ClassDecl> decl, runtime::Args args);
  // Game objects a script class may take as its super-class object instead of a new one,
  // by class name (the host publishes this table to scripts).
  static runtime::Ref<runtime::haxe::ds::StringMap>& superClassInstances();
  ~ScriptClass() override;

  const ClassDecl& decl() const { return *c_; }
  InterpEx* interp() const { return interp_.get(); }
  std::string className() const { return c_->fullName(); }

  const hscriptBase::FieldDecl* findField(const std::string& name) const;
  const hscriptBase::FieldDecl* findFunction(const std::string& name) const;
  const hscriptBase::FieldDecl* findVar(const std::string& name) const;
  std::vector<std::string> listFunctions() const;

  // Calls a member function; a name that is no member goes to the super-class object.
  runtime::Dynamic callFunction(const std::string& name, runtime::Args args);
  // Whether the super class has a non-null member of that name.
  bool superHas(const std::string& name) const;
  // Creates the super-class object with these constructor arguments.
  void createSuperClass(runtime::Args args);
  // The target of `super(...)` in a constructor: given arguments that are not null or
  // ex.Param.Unused go to createSuperClass.
  void superConstructor(runtime::Args args);
  runtime::Dynamic superConstructorValue();

  runtime::Dynamic getField(std::string_view name) override;
  void setField(std::string_view name, const runtime::Dynamic& value) override;
  bool hasField(std::string_view name) const override;
  runtime::Dynamic callMethod(std::string_view name, runtime::Args args) override;
  std::string toString() const override { return "ScriptClass"; }

  // Fills the member caches (and the initial values of the variables) from the declaration.
  void buildCaches();
  // A cache as scripts read it: member name to its field declaration.
  enum class Cache { Fields, Functions, Vars };
  runtime::Dynamic cachedDecls(Cache which) const;

  runtime::Dynamic superClass;
  std::string superClassName;

 private:
  explicit ScriptClass(runtime::Ref<ClassDecl> decl);
  void init(runtime::Args args);
  // Evaluates one node of the module in this instance's interpreter.
  runtime::Dynamic evaluate(hscriptBase::ExprId node);

  runtime::Ref<ClassDecl> c_;
  runtime::Ref<InterpEx> interp_;
  std::map<std::string, const hscriptBase::FieldDecl*> fields_;
  std::map<std::string, const hscriptBase::FieldDecl*> functions_;
  std::map<std::string, const hscriptBase::FieldDecl*> vars_;
  bool cached_ = false;
};

}  // namespace ex
