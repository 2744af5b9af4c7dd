/*
 * Carries a browse or save request from the main thread to a dialog and brings the answer back as
 * events. start files the request under a new id and shows the dialog, whose callback only queues
 * that id with the result under a mutex. deliverAnswers, run on each frame, takes the queue, finds
 * the request by its id and passes the result to answered, which writes the file for a save and
 * dispatches the events. The id is what links the threads, so the table of open requests needs no
 * lock.
 */
#include "openfl/net/FileReference.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <vector>

#include "lime/app/Backend.h"
#include "runtime/sys/AtomicFile.h"
#include "openfl/Lib.h"
#include "openfl/display/Stage.h"
#include "openfl/events/IOErrorEvent.h"
#include "openfl/net/FileFilter.h"
#include "runtime/ClassBuilder.h"

namespace openfl::net {

namespace {

// What must outlast an open dialog: the reference keeps the file object alive even if the script
// lets go of it, and the request is kept so it can be shown again in the engine's dialog.
struct Pending {
  runtime::Ref<FileReference> file;
  FileDialog::Request request;
  std::string text;
  bool desktop = false;  // shown by the desktop, in a window of its own
};

// Dialogs answer on their own threads; the answers wait here for the main thread.
std::mutex answersMutex;
std::vector<std::pair<int, FileDialog::Result>> answers;

// Main thread only.
std::map<int, Pending>& pending() {
  static std::map<int, Pending> open;
  return open;
}
int nextId = 0;
display::Stage* listening = nullptr;

void listenForFrames() {
  auto* stage = Lib::stage();
  // Listens once per stage; without the comparison each dialog opened would add another listener.
  if (!stage || stage == listening) return;
  listening = stage;
  stage->listen(events::Event::ENTER_FRAME, [](events::Event&) { FileReference::deliverAnswers(); });
}

}  // namespace

bool FileReference::browse(const runtime::Dynamic& typeFilter) {
  if (busy_) return false;
  FileDialog::Request request;
  auto* filters = typeFilter.as<runtime::ArrayBase>();
  for (int i = 0; filters && i < filters->length(); ++i) {
    auto* filter = filters->at(i).as<FileFilter>();
    if (!filter) continue;
    // All filters merge into one: the first non-empty description labels the extensions of every
    // filter in the list.
    if (request.filterDescription.empty()) request.filterDescription = filter->description;
    for (auto& e : filter->extensions())
      if (e != "*") request.extensions.push_back(e);
  }
  start(request, {});
  return true;
}

void FileReference::save(const runtime::Dynamic& data, const std::string& defaultFileName) {
  FileDialog::Request request;
  request.save = true;
  request.defaultName = defaultFileName;
  // The filter is what follows the name's last dot; a name that is only ".json" keeps
  // the filter too (the path library takes it for a hidden file without extension).
  const std::string file = std::filesystem::path(defaultFileName).filename().string();
  // "week1.json" and ".json" both give "json"; "song" and "song." give no filter.
  const size_t dot = file.rfind('.');
  if (dot != std::string::npos && dot + 1 < file.size()) request.extensions.push_back(file.substr(dot + 1));
  // The data becomes text now, so what is written is its state at this call, not when the user
  // answers.
  start(request, data.isNull() ? std::string() : data.toString());
}

void FileReference::start(const FileDialog::Request& request, std::string text) {
  busy_ = true;
  const int id = ++nextId;
  std::shared_ptr<FileDialog> dialog = FileDialog::pick();
  const bool desktop = dialog != FileDialog::engineDialog();
  pending()[id] = Pending{runtime::Ref<FileReference>(this), request, std::move(text), desktop};
  listenForFrames();
  show(*dialog, id, request);
}

void FileReference::show(FileDialog& dialog, int id, const FileDialog::Request& request) {
  dialog.show(request, [id](FileDialog::Result result) {
    std::lock_guard lock(answersMutex);
    answers.emplace_back(id, std::move(result));
  });
}

void FileReference::deliverAnswers() {
  std::vector<std::pair<int, FileDialog::Result>> ready;
  {
    std::lock_guard lock(answersMutex);
    // The queue is emptied under the lock but handled outside it: a listener may open a new
    // dialog, and one that answers at once would need the same mutex on this thread. Such an
    // answer waits for the next delivery.
    ready.swap(answers);
  }
  for (auto& [id, result] : ready) {
    auto it = pending().find(id);
    if (it == pending().end()) continue;
    if (result.kind == FileDialog::Result::Kind::Unavailable) {
      // The entry stays under the same id, so the engine dialog's answer finds it and the file
      // stays busy meanwhile.
      it->second.desktop = false;
      show(*FileDialog::engineDialog(), id, it->second.request);
      continue;
    }
    // Taken out of the table before any event is sent, because a listener may start another dialog
    // and add to the table.
    Pending p = std::move(it->second);
    pending().erase(it);
    // The desktop's dialog had the keyboard; the game takes it back to go on.
    if (p.desktop) lime::app::Backend::instance().takeFocus();
    p.file->answered(result, p.request.save, p.text);
  }
}

void FileReference::answered(const FileDialog::Result& result, bool save, const std::string& text) {
  // Keeps this object alive until the last event is sent, even if a listener drops its reference.
  runtime::Ref<FileReference> keep(this);
  // Cleared before the events, so a listener can call browse again from inside its handler.
  busy_ = false;
  auto send = [this](runtime::Ref<events::Event> e) { dispatchEvent(e.get()); };
  if (result.kind == FileDialog::Result::Kind::Cancelled)
    return send(runtime::make<events::Event>(events::Event::CANCEL));
  if (result.kind != FileDialog::Result::Kind::Chosen)
    return send(runtime::make<events::IOErrorEvent>(events::IOErrorEvent::IO_ERROR, false, false, result.error));
  path = result.path;
  name = std::filesystem::path(result.path).filename().string();
  if (!save) return send(runtime::make<events::Event>(events::Event::SELECT));
  // Sent before the write, so a write that fails gives "select" followed by "ioError".
  send(runtime::make<events::Event>(events::Event::SELECT));
  std::string error;
  if (!runtime::sys::AtomicFile::write(path, text, error, 0644))
    return send(runtime::make<events::IOErrorEvent>(events::IOErrorEvent::IO_ERROR, false, false, path + ": " + error));
  send(runtime::make<events::Event>(events::Event::COMPLETE));
}

}  // namespace openfl::net

VORTA_REGISTER(openfl::net::FileReference, "openfl.net.FileReference", openfl::events::EventDispatcher) {
  using openfl::net::FileReference;
  using runtime::Dynamic;
  // A script may pass null as the name; it becomes an empty one, and the save dialog then has no
  // filter.
  b.ctor<>()
      .method("browse", [](FileReference& f, const Dynamic& filters) { return f.browse(filters); })
      .method("save", [](FileReference& f, const Dynamic& data,
                         const Dynamic& name) { f.save(data, name.isNull() ? std::string() : name.toString()); })
      .readonly("name", &FileReference::name)
      .readonly("__path", &FileReference::path);
}
