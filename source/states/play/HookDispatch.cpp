/*
 * Runs one hook over the script lists and folds the answers into a single value. Each pass starts
 * from the continue marker, and a later answer replaces an earlier one unless it is null or
 * excluded. The combined call runs the Lua pass first and goes on to the interpreted scripts only
 * when the Lua result is null or an excluded value. The game's own hosts are called through their
 * C++ types, other script objects through by-name calls whose exceptions are caught and traced.
 */
#include "states/play/HookDispatch.h"

#include <algorithm>
#include <exception>

#include "runtime/ClassInfo.h"
#include "runtime/ScriptError.h"
#include "runtime/Trace.h"
#include "tea/ScriptCallResult.h"
#include "vortalua/HScript.h"
#include "vortalua/BopkinLua.h"

namespace states {

using runtime::Dynamic;
using vortalua::BopkinLua;

namespace {

bool contains(const runtime::ArrayBase* values, const Dynamic& v) {
  if (!values) return false;
  for (int i = 0; i < values->length(); ++i)
    if (values->at(i) == v) return true;
  return false;
}

bool excludedScript(const std::vector<std::string>& names, const std::string& name) {
  return !names.empty() && std::find(names.begin(), names.end(), name) != names.end();
}

// A script without a name cannot be matched, so it is never excluded.
bool excludedScript(const std::vector<std::string>& names, const Dynamic& name) {
  return !name.isNull() && excludedScript(names, name.toString());
}

// The continue marker goes in only when no list was given. A list from the caller is copied as it
// stands, even when it lacks the marker, and callOnScripts depends on that difference to decide
// whether the interpreted pass runs.
runtime::Ref<runtime::ArrayBase> withContinue(const runtime::Ref<runtime::ArrayBase>& values) {
  auto out = runtime::make<runtime::Array>();
  if (values)
    for (int i = 0; i < values->length(); ++i) out->items.push_back(values->at(i));
  else
    out->items.push_back(BopkinLua::Function_Continue);
  return out;
}

// One call on a script; a throwing script gives null.
template <typename Call>
Dynamic guarded(Call&& call) {
  try {
    return call();
  } catch (const std::exception& e) {
    runtime::trace(std::string("script call failed: ") + e.what());
  } catch (...) {
    runtime::trace("script call failed");
  }
  // Null reads as "no answer" in both passes, so a script that throws leaves the result so far
  // unchanged.
  return Dynamic();
}

// One by-name call on a script object; a throwing script gives null.
Dynamic guardedCall(runtime::Object* script, const char* method, std::vector<Dynamic> args) {
  return guarded([&] { return script->callMethod(method, runtime::Args(args.data(), args.size())); });
}

// Gives scripts an empty array in place of null arguments.
Dynamic argList(const runtime::Ref<runtime::ArrayBase>& args) {
  return args ? Dynamic(args) : Dynamic(runtime::make<runtime::Array>());
}

// The name a failing script is reported by: where it came from, else what its host calls
// it (a script the game made from code text has neither file nor maker).
std::string scriptName(runtime::Object* script, vortalua::HScript* host) {
  Dynamic origin = host ? host->origin : script->getField("origin");
  if (!origin.isNull()) return origin.toString();
  if (host) return host->budgetName();
  return script->classInfo() ? script->classInfo()->name() : std::string("script");
}

}  // namespace

std::string HookDispatch::firstLine(const std::string& message) {
  auto cut = message.find('\n');
  return cut == std::string::npos ? message : message.substr(0, cut);
}

// Calls the hook on the Lua scripts in list order. The last answer that is neither null nor
// excluded wins: with answers 1, null, 2 the result is 2. Without scripts, or without a usable
// answer, the result is the continue marker.
Dynamic HookDispatch::callOnLuas(runtime::ArrayBase* luas, const std::string& hook, const Options& options) {
  Dynamic result = BopkinLua::Function_Continue;
  if (!luas || luas->length() == 0) return result;
  auto excluded = withContinue(options.excludeValues);
  // The starting length also bounds the pass: a script appended during it, with none removed, is
  // not called until the next hook.
  int count = luas->length();
  int i = 0;
  // A script may close itself during the call (the list shrinks under us) and others
  // may be removed too: the bound is re-checked against the live length every step.
  while (i < count && i < luas->length()) {
    Dynamic entry = luas->at(i);
    runtime::Object* script = entry.asObject();
    // The game's own Lua hosts are asked directly, every frame; anything else by name.
    auto* lua = entry.as<BopkinLua>();
    if (!script || (lua ? excludedScript(options.exclusions, lua->scriptName)
                        : excludedScript(options.exclusions, script->getField("scriptName")))) {
      ++i;
      continue;
    }
    Dynamic value = lua ? guarded([&] { return lua->call(hook, options.args); })
                        : guardedCall(script, "call", {Dynamic(hook), argList(options.args)});
    // Only these two markers end the pass early. When stops are ignored, the marker falls through
    // to the line below and can still become the result, but the remaining scripts are called too.
    // A plain Function_Stop is an ordinary answer here.
    if ((value == BopkinLua::Function_StopLua || value == BopkinLua::Function_StopAll) &&
        !contains(excluded.get(), value) && !options.ignoreStops) {
      result = value;
      break;
    }
    if (!value.isNull() && !contains(excluded.get(), value)) result = value;
    const bool closed = lua ? lua->closed : script->getField("closed").truthy();
    // A closed script that has left its slot has let the next one slide into index i, so i must
    // stay. With scripts a and b, a removing itself at i = 0 makes count 1 and b is called at
    // index 0; stepping on would skip b.
    if (closed && luas->at(i).asObject() != script)
      --count;
    else
      ++i;
  }
  return result;
}

// Calls the hook on the interpreted scripts that define it. Each call yields a record that holds
// either a return value or the exceptions of a failure, and only a successful record can change
// the result.
Dynamic HookDispatch::callOnHScript(runtime::ArrayBase* hscripts, const std::string& hook, const Options& options,
                                    const ErrorLine& error) {
  Dynamic result = BopkinLua::Function_Continue;
  if (!hscripts || hscripts->length() == 0) return result;
  auto excluded = runtime::make<runtime::Array>();
  if (options.excludeValues)
    for (int i = 0; i < options.excludeValues->length(); ++i) excluded->items.push_back(options.excludeValues->at(i));
  // Unlike the Lua pass, this one excludes the continue marker even when the caller gave a list of
  // its own. The list is a fresh copy, so the caller's array does not grow with each hook.
  excluded->items.push_back(BopkinLua::Function_Continue);
  const int count = hscripts->length();
  for (int i = 0; i < count; ++i) {
    Dynamic entry = hscripts->at(i);
    runtime::Object* script = entry.asObject();
    if (!script) continue;
    // The game's own hosts are asked directly, every frame; anything else by name.
    auto* host = entry.as<vortalua::HScript>();
    // Asked before the exclusion test and the call, so a script lacking the hook produces neither
    // an answer nor an error line.
    if (host ? !host->exists(hook) : !guardedCall(script, "exists", {Dynamic(hook)}).truthy()) continue;
    if (excludedScript(options.exclusions, host ? host->origin : script->getField("origin"))) continue;
    Dynamic record = host ? Dynamic(host->call(Dynamic(hook), argList(options.args)))
                          : guardedCall(script, "call", {Dynamic(hook), argList(options.args)});
    runtime::Object* call = record.asObject();
    if (!call) continue;
    auto* answer = record.as<tea::ScriptCallResult>();
    if (!(answer ? answer->succeeded : call->getField("succeeded").truthy())) {
      // Only the first exception is shown, cut to one line, for example "ERROR (bad.hx: onHook) -
      // boom". The error callback may be empty, in which case the failure is passed over silently.
      // Either way the pass goes on with the next script.
      auto* exceptions = call->getField("exceptions").as<runtime::ArrayBase>();
      if (exceptions && exceptions->length() > 0 && error) {
        Dynamic first = exceptions->at(0);
        runtime::Object* ex = first.asObject();
        std::string message = ex && ex->hasField("message") ? ex->getField("message").toString() : first.toString();
        error("ERROR (" + scriptName(script, host) + ": " + call->getField("calledFunction").toString() + ") - " +
              firstLine(message));
      }
      continue;
    }
    Dynamic value = answer ? answer->returnValue : call->getField("returnValue");
    // The counterpart of the Lua check: StopHScript ends this pass, while StopLua is just another
    // answer here.
    if ((value == BopkinLua::Function_StopHScript || value == BopkinLua::Function_StopAll) &&
        !contains(excluded.get(), value) && !options.ignoreStops) {
      result = value;
      break;
    }
    if (!value.isNull() && !contains(excluded.get(), value)) result = value;
  }
  return result;
}

Dynamic HookDispatch::callOnScripts(runtime::ArrayBase* luas, runtime::ArrayBase* hscripts, const std::string& hook,
                                    const Options& options, const ErrorLine& error) {
  Options opts = options;
  // Filled in on a copy before the Lua pass, because the test after it must use the same
  // exclusions as the pass did.
  opts.excludeValues = withContinue(options.excludeValues);
  Dynamic result = callOnLuas(luas, hook, opts);
  // By default the continue marker is excluded, so a Lua pass without an answer leads on to the
  // interpreted scripts. Any other Lua answer is final, StopLua included. With a caller's list
  // that lacks the marker, a Lua result of "continue" is final as well.
  if (result.isNull() || contains(opts.excludeValues.get(), result)) return callOnHScript(hscripts, hook, opts, error);
  return result;
}

// Scripts are set through the by-name call, the game's own hosts too, and a script that throws
// does not keep the later ones from getting the value. The caller picks nameField to match the
// kind of list it passes.
void HookDispatch::setOn(runtime::ArrayBase* scripts, const char* nameField, const std::string& name,
                         const Dynamic& value, const std::vector<std::string>& exclusions) {
  if (!scripts) return;
  for (int i = 0; i < scripts->length(); ++i) {
    Dynamic entry = scripts->at(i);
    runtime::Object* script = entry.asObject();
    if (!script || excludedScript(exclusions, script->getField(nameField))) continue;
    guardedCall(script, "set", {Dynamic(name), value});
  }
}

}  // namespace states
