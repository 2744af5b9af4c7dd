/*
 * Implements a script host: it takes a script by path or as text, parses and runs it, and lets the
 * game set, read and call its names. Name operations and calls go through backend_, which is the
 * plain mode unless setScriptX installs a class-mode host. Runs and calls are charged to a work
 * budget and finish in endOfCall, which may destroy the host, so public methods check destroyed_
 * first. Hosts are listed in a shared map under their path or text. The block at the end exposes
 * the class to scripts.
 */
#include "tea/SScript.h"

#include "hscriptBase/InterpAccess.h"

#include <chrono>
#include <filesystem>

#include "hscriptBase/Names.h"
#include "hscriptBase/Program.h"
#include "hscriptBase/Tools.h"
#include "macro/Macro.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ClassValue.h"
#include "runtime/EReg.h"
#include "runtime/Function.h"
#include "runtime/ScriptError.h"
#include "runtime/ScriptMemory.h"
#include "runtime/Trace.h"
#include "runtime/WorkBudget.h"
#include "runtime/sys/RegularFile.h"
#include "runtime/sys/Sandbox.h"
#include "tea/ClassBackend.h"
#include "tea/PlainBackend.h"
#include "tea/ScriptException.h"
#include "tea/backend/SScriptX.h"

namespace tea {

using runtime::Dynamic;
using runtime::Ref;
using runtime::haxe::ds::StringMap;

namespace {

// Set once for the whole program, since every host shares the same defines.
bool& definesFlag() {
  static bool loaded = false;
  return loaded;
}

// Asks the asset library, reached by name like any other class; any failure is a no.
Dynamic assetsCall(const char* method, const std::string& path) {
  try {
    Ref<runtime::ClassValue> assets = runtime::ClassValue::find("openfl.utils.Assets");
    if (!assets) return Dynamic();
    Dynamic arg(path);
    return assets->callMethod(method, runtime::Args(&arg, 1));
  } catch (...) {
    return Dynamic();
  }
}

// The error_code forms keep a bad path from throwing; a folder does not count as a file.
bool isFile(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec) && !std::filesystem::is_directory(path, ec);
}

// The script's text; empty, after a line, when it cannot be read.
std::string readFile(const std::string& path) {
  std::string why;
  // A file that cannot be read and an empty file both come back as empty text, which the plain
  // mode does not run.
  std::optional<std::string> text = runtime::sys::RegularFile::read(path, why);
  if (!text) runtime::trace("SScript: cannot read " + path + " (" + why + "); nothing runs");
  return text.value_or(std::string());
}

// Gives the short name a script uses: "sys.io.File" becomes "File", and "Math" stays as it is.
std::string lastPart(const std::string& dotted) {
  auto dot = dotted.rfind('.');
  return dot == std::string::npos ? dotted : dotted.substr(dot + 1);
}

std::string failureText() { return hscriptBase::Interp::caughtText(); }

}  // namespace

// ---------------------------------------------------------------------------------
// Statics

double SScript::now() {
  using namespace std::chrono;
  // A steady clock has no fixed start and is not moved by clock changes, so only differences
  // between two readings mean something. 1500 ms gives 1.5.
  auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  return ms <= 0 ? 0.0 : double(ms) / 1000.0;
}

// Handed out by reference because scripts may put another map, or none, in its place; that is why
// users of the map test it first.
Ref<StringMap>& SScript::global() {
  static Ref<StringMap> map = runtime::make<StringMap>();
  return map;
}
Ref<StringMap>& SScript::globalVariables() {
  static Ref<StringMap> map = runtime::make<StringMap>();
  return map;
}
Ref<StringMap>& SScript::superClassInstances() { return ex::ScriptClass::superClassInstances(); }
std::map<std::string, std::string>& SScript::defines() { return hscriptBase::Parser::defines(); }
bool SScript::definesLoaded() { return definesFlag(); }

void SScript::loadDefines() {
  if (definesFlag()) return;
  // Set ahead of the load, so the defines are read at most once even if loading throws.
  definesFlag() = true;
  defines().clear();
  macro::Macro::loadDefines(defines());
}
// Three states: true and false are copied into new hosts, and an empty value leaves a host's own
// setting alone.
std::optional<bool>& SScript::defaultTypeCheck() {
  static std::optional<bool> v = true;
  return v;
}
std::optional<bool>& SScript::defaultClassSupport() {
  static std::optional<bool> v;
  return v;
}

// Changes one flag, named by a member pointer, on the hosts in the shared map and runs them again
// so the new setting takes effect.
void SScript::setOnEveryScript(bool SScript::*flag, bool value) {
  if (!global()) return;
  for (const Dynamic& h : global()->valueList()) {
    if (auto* host = h.as<SScript>()) {
      // Running the script may take the host out of the map, so it is held here until execute()
      // returns.
      Ref<SScript> keep(host);
      host->*flag = value;
      // A host that is already running is left alone: a script that changes a default from its own
      // top level would otherwise start itself again without end.
      if (host->running_ == 0) host->execute();
    }
  }
}

std::optional<bool> SScript::set_defaultTypeCheck(std::optional<bool> value) {
  // An empty value counts as false for hosts that exist already, yet is stored as empty for later
  // ones. The scripts rerun here still see the old default, because it is stored afterwards.
  setOnEveryScript(&SScript::typeCheck, value.value_or(false));
  defaultTypeCheck() = value;
  return value;
}

std::optional<bool> SScript::set_defaultClassSupport(std::optional<bool> value) {
  setOnEveryScript(&SScript::classSupport, value.value_or(false));
  defaultClassSupport() = value;
  return value;
}

bool SScript::isBlank(const std::string& text) {
  auto reg = runtime::make<runtime::EReg>("^[\n\r\t]$", "");
  return reg->match(runtime::String(text));
}

// Makes a host for each matching file in one folder, without entering subfolders. A path that is
// no folder gives an empty list.
std::vector<Ref<SScript>> SScript::listScripts(std::string path, std::vector<std::string> extensions) {
  std::vector<Ref<SScript>> out;
  // File names are appended directly to the path, so "mods" has to become "mods/".
  if (path.empty() || path.back() != '/') path += '/';
  if (extensions.empty()) extensions = {"hx"};
  std::error_code ec;
  if (!std::filesystem::is_directory(path, ec)) return out;
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path, ec))
    names.push_back(entry.path().filename().string());
  // The directory iterator promises no order; sorting makes the scripts load in the same order
  // each time.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    for (const std::string& ext : extensions) {
      // The extension is compared as a plain suffix, so both "hx" and ".hx" match "main.hx".
      if (name.size() < ext.size() || name.compare(name.size() - ext.size(), ext.size(), ext) != 0) continue;
      if (std::filesystem::exists(path + name, ec)) out.push_back(runtime::make<SScript>(path + name));
      // Leaves after the first match, so a file that fits two extensions is loaded once.
      break;
    }
  }
  return out;
}

// ---------------------------------------------------------------------------------
// Construction and loading

SScript::SScript(const std::string& scriptPath, bool presetFlag, bool startExecute)
    : notAllowedClasses(runtime::make<runtime::Array>()),
      parsingExceptions(runtime::make<runtime::Array>()),
      plain_(std::make_unique<PlainBackend>(*this)),
      classMode_(std::make_unique<ClassBackend>(*this)),
      backend_(plain_.get()) {
  double start = now();
  loadDefines();
  // Read before the interpreter is made, because it copies typeCheck just below.
  if (defaultTypeCheck()) typeCheck = *defaultTypeCheck();
  if (defaultClassSupport()) classSupport = *defaultClassSupport();

  interp = runtime::make<hscriptBase::Interp>();
  interp->typecheck = typeCheck;
  // The interpreter holds plain pointers to the host and to the parser. Both must be cut when
  // either goes, as the destructor and destroy() do.
  interp->script = this;
  parser = runtime::make<hscriptBase::ParserObject>();
  interp->parser = &parser->parser;
  hscriptBase::InterpAccess::setPsr(*interp, Dynamic(static_cast<runtime::Object*>(parser.get())));

  // Presets come first, so a global variable of the same name replaces one, and both are in place
  // before the script's first line runs.
  if (presetFlag) preset();
  if (globalVariables()) {
    auto keys = globalVariables()->keyList();
    // These calls stand outside the try below, so a name that set() rejects, such as a keyword,
    // makes the construction itself throw.
    for (const Dynamic& k : keys)
      if (!k.isNull()) set(k, globalVariables()->get(k));
  }
  // A script that fails to load or run still leaves a usable host object; the failure shows as a
  // lastReportedTime of -1.
  try {
    doFile(scriptPath);
    if (startExecute) execute();
    traceTiming();
    lastReportedTime = now() - start;
  } catch (...) {
    lastReportedTime = -1;
  }
}

// The interpreter is reference counted and may outlive the host, for instance through a closure,
// so its plain pointers are cleared.
SScript::~SScript() {
  if (interp) {
    interp->script = nullptr;
    interp->parser = nullptr;
  }
}

void SScript::preset() {
  if (destroyed_) return;
  for (const char* name : {"Date", "DateTools", "Math", "Std", "tea.SScript", "StringTools", "sys.io.File",
                           "sys.FileSystem", "Sys", "openfl.utils.Assets"}) {
    // A class that is not found is passed over. The others are set under the last part of their
    // name, so scripts write File and not sys.io.File.
    Ref<runtime::ClassValue> cls = runtime::ClassValue::find(name);
    if (cls) setClass(Dynamic(cls));
  }
  set(Dynamic("this"), Dynamic(static_cast<Object*>(this)));
}

// A later host with the same key takes over the entry. An empty key is never registered.
void SScript::registerAs(const std::string& key) {
  if (key.empty() || !global()) return;
  global()->set(Dynamic(key), Dynamic(static_cast<Object*>(this)));
}

void SScript::unregister(const std::string& key) {
  if (key.empty() || !global()) return;
  // A newer host loaded from the same path keeps its entry.
  if (global()->get(Dynamic(key)).asObject() == this) global()->remove(Dynamic(key));
}

// Takes either a path or script text. It only loads; execute() runs the result.
void SScript::doFile(const std::string& scriptPath) {
  if (destroyed_ || scriptPath.empty() || isBlank(scriptPath)) return;
  // A name that is there is read from the one file opened and judged here. One that is
  // no file (a folder, a named pipe) is no script text either: running its path as code
  // would only fail, and a pipe would never end.
  std::error_code ec;
  std::optional<std::string> onDisk;
  // symlink_status looks at the name itself, so a link that leads nowhere also counts as present
  // and is judged by RegularFile instead of being run as code.
  if (std::filesystem::exists(std::filesystem::symlink_status(scriptPath, ec))) {
    runtime::sys::RegularFile file(scriptPath);
    onDisk = file.readAll();
    if (!onDisk) {
      runtime::trace("SScript: refused " + scriptPath + " (" + file.error() + "); nothing runs");
      // With both fields empty, a following execute() in plain mode has nothing to run.
      scriptFile = "";
      script = "";
      return;
    }
  }
  // Class mode is tried first. If the module fails, the host is back in plain mode, and the text
  // taken below is what it runs.
  if (classSupport) loadClassMode(scriptPath);
  std::string text;
  if (onDisk) {
    scriptFile = scriptPath;
    script = std::move(*onDisk);
  } else if (readSource(scriptPath, text)) {
    scriptFile = scriptPath;
    script = text;
  } else {
    scriptFile = "";
    // Neither a file nor an asset, so the argument itself is the script: "trace(1)" becomes the
    // text to run.
    script = scriptPath;
  }
  // Has to come last, because the key depends on the mode just chosen and on the fields just
  // filled.
  registerAs(backend_->registryKey());
}

// Tries the asset library, then the disk. False means that the path names no source, which callers
// take as a sign that they were given code.
bool SScript::readSource(const std::string& path, std::string& text) {
  Dynamic exists = assetsCall("exists", path);
  if (exists.isBool() && exists.asBool()) {
    Dynamic asset = assetsCall("getText", path);
    // An asset that yields no text, or empty text, is read from disk instead. The result is still
    // true if that read fails, with empty text.
    text = asset.isString() && !asset.asString().str().empty() ? asset.asString().str() : readFile(path);
    return true;
  }
  if (!isFile(path)) return false;
  text = readFile(path);
  return true;
}

// Returns a copy: originName may refer to scriptFile, which destroy() clears.
std::string SScript::origin() const { return originName(); }

// Returns a reference, so the fallback name is static and not a temporary.
const std::string& SScript::originName() const {
  static const std::string kUnnamed = "SScript";
  if (!customOrigin.empty()) return customOrigin;
  if (!scriptFile.empty()) return scriptFile;
  return kUnnamed;
}

std::shared_ptr<hscriptBase::Tree> SScript::parseScript(const std::string& org) {
  // The parser counts lines across texts; every text this host runs starts at its line 1,
  // so each error names its own line however often the text is parsed.
  parser->parser.line = 1;
  return parser->parser.parseString(script, org);
}

void SScript::runText(const std::string& org) {
  runTree([&] { return parseScript(org); }, org);
}

// The shared path for running text. The parse step is passed in so that callers can decide what
// happens to a parse error, while parsing still falls under the budget.
void SScript::runTree(const std::function<std::shared_ptr<hscriptBase::Tree>()>& parse, const std::string& org) {
  // The script may destroy its host while it runs, which lets go of interp; this reference keeps
  // the interpreter alive until execute returns.
  Ref<hscriptBase::Interp> keep = interp;
  static const std::string kTopLevel = "the top level";
  // Parsing the text is the script's work too: its tokens and nodes count.
  runtime::WorkBudget::Call budget(org, kTopLevel);
  if (budget.refused()) return;
  Running running(*this);
  const std::size_t chargedBefore = runtime::WorkBudget::charged();
  try {
    std::shared_ptr<hscriptBase::Tree> tree = parse();
    // The caller has already recorded why there is no tree.
    if (!tree) return;
    returnValue = keep->execute(std::make_shared<const hscriptBase::Program>(tree, tree->root()));
  } catch (...) {
    // A failed run has used work and memory as well, so it is accounted for before the error goes
    // on.
    endOfCall(budget, chargedBefore);
    throw;
  }
  endOfCall(budget, chargedBefore);
}

// Settles a finished run or call: first the work budget, then the memory the script holds. Either
// can destroy the host, so callers must not count on it being alive afterwards.
void SScript::endOfCall(const runtime::WorkBudget::Call& budget, std::size_t chargedBefore) {
  if (budget.ended()) budgetEnded();
  // The values are unsigned, so the min guards against wrapping: from 200 to 500 gives 300, and a
  // counter that fell from 500 to 200 gives 200 - 200 = 0.
  const std::size_t grown = runtime::WorkBudget::charged() - std::min(chargedBefore, runtime::WorkBudget::charged());
  // Null when budgetEnded has just destroyed the host; there is no heap left to count.
  if (!interp) return;
  const std::string name = memoryName();
  // A call that grew nothing changes nothing its heap holds (the game may still have
  // refused it a picture or a buffer).
  if (grown) interp->countHeap(name, grown);
  if (destroyed_ || !runtime::ScriptMemory::over(name)) return;
  runtime::trace(runtime::ScriptMemory::switchedOffLine(name));
  destroy();
}

std::string SScript::memoryName() const { return originName(); }

void SScript::budgetEnded() {
  runtime::trace(runtime::WorkBudget::message());
  // Running out of budget ends only that run until strikes.add() answers true; then the host is
  // destroyed.
  if (!strikes.add() || destroyed_) return;
  // Traced before destroy(), which clears fields that the host's name comes from.
  runtime::trace(runtime::WorkBudget::switchedOffLine(budgetName()));
  destroy();
}

void SScript::execute() {
  if (!destroyed_) backend_->execute(false);
}

void SScript::executeKeepingParseErrors() {
  if (!destroyed_) backend_->execute(true);
}

Ref<backend::SScriptX> SScript::scriptX() const { return classMode_->x; }

// Keeps one rule: backend_ is the class mode exactly when it has a host to work on. Changing x
// elsewhere would break it, since ClassBackend uses x unchecked.
void SScript::setScriptX(Ref<backend::SScriptX> x) {
  classMode_->x = std::move(x);
  backend_ = classMode_->x ? static_cast<ScriptBackend*>(classMode_.get()) : plain_.get();
}

void SScript::loadClassMode(const std::string& pathOrText) {
  // A module that does not parse is kept among the parse failures, not dropped unseen.
  try {
    setScriptX(runtime::make<backend::SScriptX>(pathOrText, this));
  } catch (...) {
    keepException(failureText());
    // Returns the host to plain mode, dropping any class-mode host from an earlier load.
    setScriptX(Ref<backend::SScriptX>());
  }
}

// Runs a text, or the file or asset it names, at once. The result is null for a destroyed host,
// while blank text and caught errors still return the host.
SScript* SScript::doString(const std::string& textIn, const std::string& originIn) {
  if (destroyed_) return nullptr;
  double start = now();
  try {
    std::string text = textIn;
    std::string org;
    if (!originIn.empty()) {
      // The origin stays on the host, so later texts without one report under it too.
      set_customOrigin(originIn);
      org = originIn;
    } else {
      org = !customOrigin.empty() ? customOrigin : "SScript";
    }
    if (text.empty() || isBlank(text)) return this;
    // Text that names a source is replaced by its content, and the path takes the place of any
    // origin given.
    if (std::string content; readSource(text, content)) {
      org = text;
      scriptFile = text;
      text = content;
    }
    // The start time goes along so that the reported duration includes reading the source.
    return backend_->doString(text, org, start);
  } catch (...) {
    lastReportedTime = -1;
  }
  return this;
}

void SScript::keepException(const std::string& text) {
  parsingExceptions->items.push_back(Dynamic(runtime::make<ScriptException>(text)));
}

void SScript::traceTiming() const {
  if (!debugTraces) return;
  // now() counts whole milliseconds, so exactly 0 means that less than one tick was measured.
  if (lastReportedTime == 0)
    runtime::trace("SScript instance created instantly (0s)");
  else
    runtime::trace("SScript instance created in " + runtime::numberToString(lastReportedTime) + "s");
}

void SScript::traceIf(const std::string& line) const {
  if (traces) runtime::trace(line);
}

// ---------------------------------------------------------------------------------
// Variables

SScript* SScript::set(const Dynamic& key, const Dynamic& obj) {
  // Results of the set and clear family are the host itself, for chaining, or null once it is
  // destroyed.
  if (destroyed_) return nullptr;
  if (auto* cls = obj.as<runtime::ClassValue>(); cls && notAllowedClasses) {
    // Forbidden classes are compared by identity, and before the key is looked at, so a forbidden
    // class throws even with a null key.
    for (const Dynamic& c : notAllowedClasses->items)
      if (c.asObject() == cls)
        throw runtime::ScriptError("Tried to set " + cls->info()->name() + " which is not allowed.");
  }
  if (key.isNull()) return this;
  std::string name = key.toString();
  // The parser would read a keyword as syntax, so a value stored under one could never be reached
  // by its name.
  if (hscriptBase::Tools::isKey(name)) throw runtime::ScriptError(name + " is a keyword, set something else");
  if (!obj.isNull() && macro::Macro::isMacroClass(obj)) {
    auto* cls = obj.as<runtime::ClassValue>();
    throw runtime::ScriptError(name + " cannot be a Macro class (tried to set " +
                               (cls && cls->info() ? cls->info()->name() : obj.toString()) + ")");
  }
  // With class support on, the value also goes to the table that class-mode scripts share.
  // destroy() takes such names out again.
  if (classSupport) backend::SScriptX::sharedVariables()[name] = obj;
  backend_->set(name, obj);
  return this;
}

Dynamic SScript::get(const std::string& name) { return destroyed_ ? Dynamic() : backend_->get(name); }

bool SScript::exists(const std::string& name) { return !destroyed_ && backend_->exists(name); }

SScript* SScript::unset(const std::string& name) {
  // Null means either a destroyed host or a backend that did not remove the name.
  if (destroyed_ || !backend_->unset(name)) return nullptr;
  return this;
}

SScript* SScript::setClass(const Dynamic& cls) {
  if (destroyed_) return nullptr;
  auto* cv = cls.as<runtime::ClassValue>();
  if (!cv || !cv->info()) {
    traceIf("Class cannot be null");
    return nullptr;
  }
  const std::string& name = cv->info()->name();
  // Goes through set(), so the list of forbidden classes applies here as well. "tea.SScript" is
  // stored as "SScript".
  if (!name.empty()) set(Dynamic(lastPart(name)), cls);
  return this;
}

SScript* SScript::setClassString(const std::string& dotted) {
  if (destroyed_) return nullptr;
  if (dotted.empty()) {
    traceIf("Class cannot be null");
    return nullptr;
  }
  // The short name comes from the argument, not from the class found. An unknown class changes
  // nothing, yet the host is still returned.
  if (Ref<runtime::ClassValue> cls = runtime::ClassValue::find(dotted)) set(Dynamic(lastPart(dotted)), Dynamic(cls));
  return this;
}

// Builds a new map on each call, so adding or removing entries in it does not change the script's
// locals.
Dynamic SScript::locals() {
  if (destroyed_) return Dynamic();
  auto map = runtime::make<StringMap>();
  if (hscriptBase::Interp* in = backend_->currentInterp())
    for (const auto& [sym, value] : in->currentLocals()) map->set(Dynamic(hscriptBase::Names::string(sym)), value);
  return Dynamic(map);
}

SScript* SScript::clear() {
  if (destroyed_) return nullptr;
  backend_->clear();
  return this;
}

// Gives the names of the host's own interpreter, even in class mode, where get() and set() work on
// another one.
Dynamic SScript::get_variables() {
  if (destroyed_ || !interp) return Dynamic();
  return Dynamic(interp->variablesRef());
}

Dynamic SScript::setPackagePath(const std::string& p) {
  if (destroyed_) return Dynamic();
  packagePath = p;
  return Dynamic(p);
}

Dynamic SScript::set_customOrigin(const std::string& value) {
  if (destroyed_) return Dynamic();
  // The parser keeps its own copy of the origin, so both are changed together.
  if (parser) parser->parser.origin = value;
  customOrigin = value;
  return Dynamic(value);
}

std::string SScript::toString() const {
  if (destroyed_) return "null";
  if (!scriptFile.empty()) return scriptFile;
  return backend_->typeName();
}

bool SScript::exMode() const { return !destroyed_ && backend_->exMode(); }

Dynamic SScript::classes() const {
  if (destroyed_) return Dynamic();
  auto map = runtime::make<StringMap>();
  backend_->listClasses(*map);
  return Dynamic(map);
}

Dynamic SScript::currentClass() const { return destroyed_ ? Dynamic() : backend_->currentClass(); }

Dynamic SScript::currentScriptClass() const { return destroyed_ ? Dynamic() : backend_->currentScriptClass(); }

Dynamic SScript::currentSuperClass() const { return destroyed_ ? Dynamic() : backend_->currentSuperClass(); }

Dynamic SScript::get_packagePath() const { return destroyed_ ? Dynamic() : backend_->packagePath(); }

Dynamic SScript::set_currentClass(const Dynamic& name) {
  return destroyed_ ? Dynamic() : backend_->setCurrentClass(name);
}

// ---------------------------------------------------------------------------------
// Calls and destruction

Ref<ScriptCallResult> SScript::call(const Dynamic& func, const Dynamic& args) {
  if (destroyed_) return Ref<ScriptCallResult>();
  // The called function can drop the last outside reference to this host, and its members are
  // still used after the call.
  Ref<SScript> keepHost(this);
  double start = now();
  std::string name = scriptFile;
  auto record = runtime::make<ScriptCallResult>();
  record->calledFunction = func;
  if (!scriptFile.empty()) record->fileName = scriptFile;
  if (func.isNull()) {
    std::string msg = "Function name cannot be null for " + name + "!";
    traceIf(msg);
    record->report(msg);
    return record;
  }
  // The name is taken as text, so a function value passed here is not called directly.
  std::string fname = func.toString();
  runtime::WorkBudget::Call budget(originName(), fname);
  if (budget.refused()) {
    // Nothing was run in this case, so there is no cost to settle and the record goes back as it
    // is.
    record->report(fname + " was refused: calls into scripts nested too deep");
    return record;
  }
  Running running(*this);
  const std::size_t chargedBefore = runtime::WorkBudget::charged();
  // The backend may answer with a record of its own, as the class mode does, so only result is
  // used from here on.
  Ref<ScriptCallResult> result = backend_->call(fname, args, record);
  lastReportedCallTime = now() - start;
  if (!result->succeeded) {
    lastReportedCallTime = -1;
    // The shared empty list of a class call's success is never written; failures have their own.
    if (parsingExceptions)
      for (const Dynamic& e : parsingExceptions->items) result->report(e.toString());
  }
  // Comes after the last use of the host's state, since it may destroy the host.
  endOfCall(budget, chargedBefore);
  return result;
}

// Ends the host for good; a second call does nothing. The object itself stays valid, and later
// calls on it give null, false or no effect. The order below matters, because each step needs what
// the later ones clear.
void SScript::destroy() {
  if (destroyed_) return;
  // The memory record is found by the host's name, which depends on scriptFile, so this precedes
  // the clearing below.
  runtime::ScriptMemory::forget(memoryName());
  unregister(script);
  unregister(scriptFile);
  // Texts run earlier through doString registered this host too; a destroyed host stays
  // under none of them (hosts registered later under the same keys keep theirs).
  if (global())
    for (const Dynamic& key : global()->keyList())
      if (global()->get(key).asObject() == this) global()->remove(key);
  // The names to take out of the shared table are read from the interpreter, so this has to happen
  // while it is still there.
  if (classSupport && interp)
    for (hscriptBase::Symbol sym : interp->variables().names())
      backend::SScriptX::sharedVariables().erase(hscriptBase::Names::text(sym));
  // The class mode cleans up through x, so it must do so before the next line takes x away.
  backend_->destroy();
  setScriptX(Ref<backend::SScriptX>());
  if (interp) {
    // Moving it out leaves interp null on the host, while the local reference keeps the
    // interpreter alive through its disposal.
    Ref<hscriptBase::Interp> old = std::move(interp);
    old->script = nullptr;
    old->parser = nullptr;
    // Closures the script handed out stop working instead of reaching a dead script.
    old->dispose();
  }
  parser = runtime::Ref<hscriptBase::ParserObject>();
  script.clear();
  scriptFile.clear();
  // A null list is why set() tests it before walking it.
  notAllowedClasses = Ref<runtime::Array>();
  active = false;
  lastReportedTime = -1;
  lastReportedCallTime = -1;
  destroyed_ = true;
}

}  // namespace tea

using tea::SScript;

namespace {
std::string optText(const runtime::Dynamic& v) { return v.isNull() ? std::string() : v.toString(); }
// Gives scripts null where the C++ method returned a null pointer.
runtime::Dynamic host(SScript* s) {
  return s ? runtime::Dynamic(static_cast<runtime::Object*>(s)) : runtime::Dynamic();
}
runtime::Dynamic optBool(const std::optional<bool>& b) { return b ? runtime::Dynamic(*b) : runtime::Dynamic(); }
// Null stands for "not set" in both directions; any other value counts by its truth.
std::optional<bool> toOptBool(const runtime::Dynamic& v) {
  return v.isNull() ? std::nullopt : std::optional<bool>(v.truthy());
}
}  // namespace

// Lists what scripts see of a host. Entries with a getter alone give scripts no way to assign
// them, as with script and scriptFile; currentClass and scriptX go through the host's own setters
// so that its state stays in step.
VORTA_REGISTER(tea::SScript, "tea.SScript", runtime::Object) {
  // Scripts name code by path or give it as text; a file named must lie in the game folder.
  b.ctor(
       [](const std::string& path, bool preset, bool startExecute) {
         // Checked before the object is made, because the constructor already reads the file and
         // may run it.
         runtime::sys::Sandbox::checkNamedFile(path, "new SScript");
         return runtime::make<SScript>(path, preset, startExecute);
       },
       runtime::arg("scriptPath") = "", runtime::arg("preset") = true, runtime::arg("startExecute") = true)
      .field("customOrigin", &SScript::customOrigin)
      .field("returnValue", &SScript::returnValue)
      .field("typeCheck", &SScript::typeCheck)
      .field("classSupport", &SScript::classSupport)
      .field("lastReportedTime", &SScript::lastReportedTime)
      .field("lastReportedCallTime", &SScript::lastReportedCallTime)
      .prop(
          "notAllowedClasses", [](SScript& s) { return s.notAllowedClasses; },
          [](SScript& s, runtime::Ref<runtime::Array> v) { s.notAllowedClasses = v; })
      .prop("variables", [](SScript& s) { return s.get_variables(); })
      .prop("interp", [](SScript& s) { return runtime::Dynamic(s.interp); })
      .prop("parser", [](SScript& s) { return runtime::Dynamic(static_cast<runtime::Object*>(s.parser.get())); })
      .prop("script", [](SScript& s) { return s.script; })
      .field("active", &SScript::active)
      .prop("scriptFile", [](SScript& s) { return s.scriptFile; })
      .field("traces", &SScript::traces)
      .field("debugTraces", &SScript::debugTraces)
      .prop("exMode", [](SScript& s) { return s.exMode(); })
      .prop("packagePath", [](SScript& s) { return s.get_packagePath(); })
      .prop("classes", [](SScript& s) { return s.classes(); })
      .prop(
          "currentClass", [](SScript& s) { return s.currentClass(); },
          [](SScript& s, const runtime::Dynamic& v) { s.set_currentClass(v); })
      .prop("currentScriptClass", [](SScript& s) { return s.currentScriptClass(); })
      .prop("currentSuperClass", [](SScript& s) { return s.currentSuperClass(); })
      .prop(
          "scriptX", [](SScript& s) { return runtime::Dynamic(s.scriptX()); },
          [](SScript& s, const runtime::Dynamic& v) {
            // A value of another type turns into a null reference, which puts the host back in
            // plain mode.
            s.setScriptX(runtime::Ref<tea::backend::SScriptX>(v.as<tea::backend::SScriptX>()));
          })
      .method("get_exMode", [](SScript& s) { return s.exMode(); })
      .method("get_classes", [](SScript& s) { return s.classes(); })
      .method("get_packagePath", [](SScript& s) { return s.get_packagePath(); })
      .method("get_currentClass", [](SScript& s) { return s.currentClass(); })
      .method("set_currentClass", [](SScript& s, const runtime::Dynamic& v) { return s.set_currentClass(v); })
      .method("get_currentScriptClass", [](SScript& s) { return s.currentScriptClass(); })
      .method("get_currentSuperClass", [](SScript& s) { return s.currentSuperClass(); })
      .prop("parsingExceptions", [](SScript& s) { return s.parsingExceptions; })
      .prop("_destroyed", [](SScript& s) { return s.destroyed(); })
      .method("set", [](SScript& s, const runtime::Dynamic& k, const runtime::Dynamic& v) { return host(s.set(k, v)); })
      .method("get", [](SScript& s, const std::string& n) { return s.get(n); })
      .method("exists", [](SScript& s, const std::string& n) { return s.exists(n); })
      .method("unset", [](SScript& s, const std::string& n) { return host(s.unset(n)); })
      .method("setClass", [](SScript& s, const runtime::Dynamic& c) { return host(s.setClass(c)); })
      .method("setClassString", [](SScript& s, const std::string& c) { return host(s.setClassString(c)); })
      .method("locals", [](SScript& s) { return s.locals(); })
      .method("clear", [](SScript& s) { return host(s.clear()); })
      .method("call", [](SScript& s, const runtime::Dynamic& f,
                         const runtime::Dynamic& a) { return runtime::Dynamic(s.call(f, a)); })
      .method("destroy", [](SScript& s) { s.destroy(); })
      .method("preset", [](SScript& s) { s.preset(); })
      .method("doFile",
              [](SScript& s, const std::string& p) {
                // The C++ doFile makes no such check itself, so calls from scripts are tested
                // here.
                runtime::sys::Sandbox::checkNamedFile(p, "doFile");
                s.doFile(p);
              })
      .method("doString", [](SScript& s, const std::string& t,
                             const runtime::Dynamic& o) { return host(s.doString(t, optText(o))); })
      .method("execute", [](SScript& s) { s.execute(); })
      .method("setPackagePath", [](SScript& s, const std::string& p) { return s.setPackagePath(p); })
      .method("set_customOrigin", [](SScript& s, const std::string& v) { return s.set_customOrigin(v); })
      .method("get_variables", [](SScript& s) { return s.get_variables(); })
      .method("toString", [](SScript& s) { return s.toString(); })
      .staticProp(
          "global", [] { return SScript::global(); },
          [](runtime::Ref<runtime::haxe::ds::StringMap> m) { SScript::global() = m; })
      .staticProp(
          "globalVariables", [] { return SScript::globalVariables(); },
          [](runtime::Ref<runtime::haxe::ds::StringMap> m) { SScript::globalVariables() = m; })
      .staticProp(
          "superClassInstances", [] { return SScript::superClassInstances(); },
          [](runtime::Ref<runtime::haxe::ds::StringMap> m) { SScript::superClassInstances() = m; })
      .staticProp("defines",
                  [] {
                    auto m = runtime::make<runtime::haxe::ds::StringMap>();
                    // Scripts get a copy, so changes to this map do not reach the parser's
                    // defines.
                    for (const auto& [k, v] : SScript::defines()) m->set(runtime::Dynamic(k), runtime::Dynamic(v));
                    // Null until the first host has been constructed, since that is what loads the
                    // defines.
                    return SScript::definesLoaded() ? runtime::Dynamic(m) : runtime::Dynamic();
                  })
      .staticProp(
          "defaultTypeCheck", [] { return optBool(SScript::defaultTypeCheck()); },
          [](const runtime::Dynamic& v) { SScript::set_defaultTypeCheck(toOptBool(v)); })
      .staticProp(
          "defaultClassSupport", [] { return optBool(SScript::defaultClassSupport()); },
          [](const runtime::Dynamic& v) { SScript::set_defaultClassSupport(toOptBool(v)); })
      .staticMethod("set_defaultTypeCheck",
                    [](const runtime::Dynamic& v) { return optBool(SScript::set_defaultTypeCheck(toOptBool(v))); })
      .staticMethod("set_defaultClassSupport",
                    [](const runtime::Dynamic& v) { return optBool(SScript::set_defaultClassSupport(toOptBool(v))); })
      .staticProp("BlankReg", [] { return runtime::Dynamic(runtime::make<runtime::EReg>("^[\n\r\t]$", "")); })
      .staticMethod("get_BlankReg", [] { return runtime::Dynamic(runtime::make<runtime::EReg>("^[\n\r\t]$", "")); })
      .staticMethod("listScripts", [](const std::string& path, const runtime::Dynamic& exts) {
        runtime::sys::Sandbox::checkNamedFile(path, "SScript.listScripts");
        // The folder is checked above, ahead of this call, because listing it also makes a host
        // for each file found.
        auto hosts = SScript::listScripts(path, runtime::ArrayBase::collect(exts, &runtime::Dynamic::toString));
        auto out = runtime::make<runtime::Array>();
        for (auto& h : hosts) out->items.push_back(runtime::Dynamic(h));
        return out;
      });
}
