/*
 * Runs one save or open dialog at a time and turns its answer into a notice, a trace or a call to
 * the editor. save() and open() store the editor's functions, then start() creates the file
 * reference and attaches three listeners before the dialog is shown. The answer arrives later
 * through one of the on... methods, which calls finish() to detach the listeners and free the
 * exchange. A non-null file_ is the only mark of a running exchange, so it must be cleared on
 * every way out.
 */
#include "states/editors/EditorFileExchange.h"


#include "openfl/events/IOErrorEvent.h"
#include "openfl/net/FileFilter.h"
#include "runtime/Array.h"
#include "runtime/Json.h"
#include "runtime/Trace.h"
#include "runtime/sys/RegularFile.h"
#include "states/editors/EditorNotice.h"

namespace states::editors {

using openfl::events::Event;
using runtime::Dynamic;

namespace {

// The whole file as text; empty when it cannot be read. Only regular files are read,
// so a chosen pipe or device cannot stall the editor.
std::string readWhole(const std::string& path) {
  std::string error;
  return runtime::sys::RegularFile::read(path, error).value_or(std::string());
}

}  // namespace

EditorFileExchange::~EditorFileExchange() {
  // A dialog still open keeps its file reference alive; its answer must not reach an
  // editor that is gone.
  if (file_) finish();
}

bool EditorFileExchange::save(const Dynamic& record, const std::string& defaultName, Failed failed) {
  // Tested before failed_ is replaced, so a refused second call cannot take over the running
  // save's failure function.
  if (running()) return false;
  failed_ = std::move(failed);
  const std::string text = runtime::Json::writeOrdered(record);
  // Leaves before start(), so file_ stays null and the exchange is still free.
  if (text.empty()) return false;
  start({{"complete", &EditorFileExchange::onSaveComplete},
         {"cancel", &EditorFileExchange::onSaveCancel},
         {"ioError", &EditorFileExchange::onSaveError}});
  // The listeners are attached by now; the dialog must not be shown before them, or its answer
  // could go unheard.
  file_->save(Dynamic(text), defaultName);
  return true;
}

bool EditorFileExchange::open(Check check, Accept accept, Refused refused) {
  if (running()) return false;
  check_ = std::move(check);
  accept_ = std::move(accept);
  refused_ = std::move(refused);
  auto filter = runtime::make<openfl::net::FileFilter>("JSON", "json");
  auto filters = runtime::make<runtime::Array>();
  filters->push(Dynamic(filter));
  start({{"select", &EditorFileExchange::onLoadComplete},
         {"cancel", &EditorFileExchange::onLoadCancel},
         {"ioError", &EditorFileExchange::onLoadError}});
  file_->browse(Dynamic(filters));
  return true;
}

// Fills types_ and listeners_ index by index, because finish() needs the same type and handle pair
// to remove a listener. types_ keeps bare pointers, so the type names must outlive the exchange,
// as string literals do.
void EditorFileExchange::start(const Listener (&listeners)[3]) {
  file_ = runtime::make<openfl::net::FileReference>();
  for (int i = 0; i < 3; ++i) {
    types_[i] = listeners[i].type;
    // The file reference holds these listeners and this exchange holds it, so they
    // reach the exchange by plain pointer; finish() removes them before it goes.
    listeners_[i] = file_->listen(listeners[i].type, [this, h = listeners[i].handler](Event& e) { (this->*h)(&e); });
  }
}

void EditorFileExchange::finish() {
  // Moving the reference into a local makes running() false at once and still keeps the object
  // alive while its listeners are removed. A second call finds null and returns.
  runtime::Ref<openfl::net::FileReference> file = std::move(file_);
  if (!file) return;
  for (int i = 0; i < 3; ++i) file->removeEventListener(types_[i], listeners_[i]);
  for (auto& l : listeners_) l = Dynamic();
}

void EditorFileExchange::onSaveComplete(Event*) {
  // Copied first, since finish() gives up the reference the path is read from.
  const std::string path = file_ ? file_->path : std::string();
  finish();
  EditorNotice::post("Saved " + path);
}

void EditorFileExchange::onSaveCancel(Event*) {
  finish();
  EditorNotice::post("Saving cancelled");
}

void EditorFileExchange::onSaveError(Event* event) {
  finish();
  // A save that did not reach the disk must not pass for a saved file.
  auto* io = dynamic_cast<openfl::events::IOErrorEvent*>(event);
  const std::string reason = io ? io->text : std::string();
  runtime::trace(reason.empty() ? std::string("Problem saving file") : "Problem saving file: " + reason);
  // The function is moved to a local before it runs, so it may start another save, which assigns
  // failed_, without replacing itself in mid-call. When one was given it stands in for the notice.
  if (Failed failed = std::move(failed_)) return failed(reason);
  EditorNotice::post(reason.empty() ? std::string("Could not save the file") : "Could not save: " + reason, true);
}

void EditorFileExchange::onLoadCancel(Event*) {
  finish();
  runtime::trace("Cancelled file loading.");
  EditorNotice::post("Loading cancelled");
}

void EditorFileExchange::onLoadError(Event* event) {
  finish();
  auto* io = dynamic_cast<openfl::events::IOErrorEvent*>(event);
  const std::string reason = io ? io->text : std::string();
  runtime::trace("Problem loading file");
  EditorNotice::post(reason.empty() ? std::string("Could not open a file") : "Could not open a file: " + reason, true);
}

// Reads, parses and checks the chosen file, and only then calls Accept; a failure at any stage
// goes through refuse instead. The exchange is finished first, so either function may start a new
// one.
void EditorFileExchange::onLoadComplete(Event*) {
  // A second reference, because path and name are still needed after finish() has cleared file_.
  runtime::Ref<openfl::net::FileReference> file = file_;
  finish();
  Check check = std::move(check_);
  Accept accept = std::move(accept_);
  Refused refused = std::move(refused_);
  auto refuse = [&refused, &file] {
    if (refused) return refused();
    const std::string name = file ? file->name : std::string();
    EditorNotice::post((name.empty() ? std::string("The file") : name) + " cannot be opened in this editor", true);
  };
  if (!file || file->path.empty()) return refuse();
  const std::string text = readWhole(file->path);
  // An empty file and one that could not be read look the same here, and both are refused.
  if (text.empty()) return refuse();
  Dynamic record;
  try {
    record = runtime::Json::parseLenient(text);
  } catch (const runtime::JsonError& e) {
    runtime::trace(std::string("Problem loading file: ") + e.what());
    return refuse();
  }
  // Without a check, whatever parsed is accepted.
  if (check && !check(record)) return refuse();
  const std::string name = acceptedName(file->name);
  runtime::trace("Successfully loaded file: " + name);
  if (accept) accept(record, name);
}

std::string EditorFileExchange::acceptedName(std::string_view chosen) {
  constexpr std::string_view ext = ".json";
  // Keeps the subtraction below from wrapping round: "a.js" has 4 characters against 5 and comes
  // back whole.
  if (chosen.size() < ext.size()) return std::string(chosen);
  std::string tail(chosen.substr(chosen.size() - ext.size()));
  // Lowers only the copied tail, so "Dad.JSON" matches and still yields "Dad" with its own
  // capitals. The cast to unsigned char is needed because std::tolower is undefined for negative
  // values.
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == ext ? std::string(chosen.substr(0, chosen.size() - ext.size())) : std::string(chosen);
}

bool EditorFileExchange::present(const Dynamic& record, std::string_view key) {
  auto* object = record.asObject();
  // A value that is not an object, such as an array, gives false rather than an error.
  return object && object->hasField(key) && !object->getField(key).isNull();
}

}  // namespace states::editors
