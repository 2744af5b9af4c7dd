/*
 * Serves a script host in plain mode: text is parsed and run on the host's own interpreter, and
 * names are read from and written to that interpreter. Locals are looked up ahead of variables.
 * Most operations need an interpreter and an active host, and otherwise trace a line or return an
 * empty answer. Errors thrown by a called function end up in the call's record instead of reaching
 * the caller.
 */
#include "tea/PlainBackend.h"

#include "hscriptBase/Interp.h"
#include "hscriptBase/Names.h"
#include "runtime/Reflect.h"
#include "tea/SScript.h"

namespace tea {

using runtime::Dynamic;
using runtime::Ref;

// A host without a file is known by its whole script text.
std::string PlainBackend::registryKey() const { return !host_.scriptFile.empty() ? host_.scriptFile : host_.script; }

// Without keepParseErrors a parse error is thrown to the caller. With it, the error joins the
// host's parsingExceptions and nothing runs.
void PlainBackend::execute(bool keepParseErrors) {
  if (!host_.interp || !host_.active || host_.script.empty()) return;
  if (!keepParseErrors) {
    host_.runText(host_.origin());
    return;
  }
  host_.runTree(
      [&]() -> std::shared_ptr<hscriptBase::Tree> {
        try {
          return host_.parseScript(host_.origin());
        } catch (...) {
          // A spent work budget is no parse error, so it must travel on and stop the run.
          if (runtime::WorkBudget::spent()) throw;
          host_.keepException(hscriptBase::Interp::caughtText());
          // A null tree tells runTree that there is nothing to execute.
          return nullptr;
        }
      },
      host_.originName());
}

SScript* PlainBackend::doString(const std::string& text, const std::string& origin, double start) {
  if (!host_.active || !host_.interp) return nullptr;
  host_.script = text;
  host_.registerAs(host_.script);
  try {
    host_.runText(origin);
  } catch (...) {
    std::string why = hscriptBase::Interp::caughtText();
    // With the text emptied, a later execute() does not run the failed script again.
    host_.script = "";
    host_.keepException(why);
    // A text that fails in plain mode may be a module of classes, so it gets a second try in class
    // mode.
    if (host_.classSupport) host_.loadClassMode(text);
  }
  host_.lastReportedTime = SScript::now() - start;
  host_.traceTiming();
  return &host_;
}

const char* PlainBackend::unusableLine() const {
  return host_.interp ? "This script is not active!" : "This script is unusable!";
}

void PlainBackend::set(const std::string& name, const Dynamic& value) {
  if (host_.interp && host_.active)
    host_.interp->variables().put(hscriptBase::Names::intern(name), value);
  else
    host_.traceIf(unusableLine());
}

Dynamic PlainBackend::get(const std::string& name) {
  if (!host_.interp || !host_.active) {
    host_.traceIf(unusableLine());
    return Dynamic();
  }
  return find(name).value_or(Dynamic());
}

// Unlike get, this does not ask whether the host is active and traces nothing.
bool PlainBackend::exists(const std::string& name) { return host_.interp && find(name).has_value(); }

std::optional<Dynamic> PlainBackend::find(const std::string& name) const {
  hscriptBase::Symbol s = hscriptBase::Names::intern(name);
  // A local hides a variable of the same name.
  if (hscriptBase::LocalEntry* l = host_.interp->findLocal(s)) return l->r;
  if (auto* slot = host_.interp->variables().lookup(s)) return slot->value;
  return std::nullopt;
}

bool PlainBackend::unset(const std::string& name) {
  if (!host_.interp || !host_.active) return false;
  return host_.interp->variables().erase(hscriptBase::Names::intern(name));
}

hscriptBase::Interp* PlainBackend::currentInterp() const { return host_.interp.get(); }

void PlainBackend::clear() {
  if (!host_.interp) return;
  hscriptBase::Variables& vars = host_.interp->variables();
  for (hscriptBase::Symbol s : vars.names()) {
    const std::string& n = hscriptBase::Names::text(s);
    // These four names stay usable after a clear. Everything else goes, including classes that
    // preset() put in, such as Math.
    if (n != "true" && n != "false" && n != "null" && n != "trace") vars.erase(s);
  }
}

Ref<ScriptCallResult> PlainBackend::call(const std::string& fname, const Dynamic& args, Ref<ScriptCallResult> record) {
  const std::string name = host_.scriptFile;
  try {
    // The name is looked up once; an inactive script says so and holds nothing to call.
    std::optional<Dynamic> fn = host_.interp ? find(fname) : std::nullopt;
    if (fn && !host_.active) fn = get(fname);
    if (fn && !runtime::Reflect::isFunction(*fn)) {
      host_.traceIf(fname + " is not a function");
      record->report(fname + " is not a function");
    } else if (!host_.interp) {
      host_.traceIf("Interpreter is null!");
      record->report("Interpreter is null!");
    } else if (!fn) {
      std::string msg = "Function " + fname + " does not exist in " + name + ".";
      host_.traceIf(msg);
      record->report(name.empty() ? "Function " + fname + " does not exist in SScript instance." : msg);
    } else {
      // The Args below only point into this vector, so it must live until the call is over.
      std::vector<Dynamic> list = hscriptBase::Interp::argList(args);
      // A script can destroy its own host from inside the call, which empties host_.interp; this
      // reference keeps the interpreter alive until it returns.
      Ref<hscriptBase::Interp> keep = host_.interp;
      Dynamic result = keep->call(Dynamic(), *fn, runtime::Args(list.data(), list.size()));
      record->succeeded = true;
      record->returnValue = result;
    }
  } catch (...) {
    record->report(hscriptBase::Interp::caughtText());
  }
  return record;
}

Dynamic PlainBackend::packagePath() const { return Dynamic(host_.packagePath); }

}  // namespace tea
