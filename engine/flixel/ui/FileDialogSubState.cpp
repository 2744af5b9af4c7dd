/*
 * Shows a file dialog over the current screen and reports one result through done_. create()
 * builds the controls on a camera of its own and opens the starting folder; openFolder() then
 * refills both lists for each move through the folders. Buttons, list activation and keys lead to
 * confirm() or cancel(), and confirm() puts a question in between when saving would replace a
 * file. Every result passes through answer(), except that destroy() reports a cancel itself when
 * the screen is left early. answered_ is shared by both and keeps done_ from being called twice.
 */
#include "flixel/ui/FileDialogSubState.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <initializer_list>

#include "flixel/FlxG.h"
#include "flixel/addons/ui/WidgetArt.h"
#include "flixel/input/keyboard/FlxKey.h"
#include "flixel/input/keyboard/FlxKeyboard.h"
#include "flixel/system/frontEnds/CameraFrontEnd.h"
#include "runtime/ClassBuilder.h"
#include "runtime/StringTools.h"

namespace flixel::ui {

namespace fs = std::filesystem;
using addons::ui::WidgetArt;
using input::keyboard::FlxKey;

// Shared by all dialogs, so the next one opens where the last one was.
std::string FileDialogSubState::lastFolder;

namespace {

constexpr int kWidth = 700, kHeight = 460, kRows = 16;
constexpr const char* kParent = "../";

// Wraps a C++ action as the script function a button expects; arguments are ignored and null is
// returned.
runtime::Dynamic callback(std::function<void()> fn) {
  return runtime::Dynamic(runtime::makeFunction([fn = std::move(fn)](runtime::Args) {
    fn();
    return runtime::Dynamic();
  }));
}

}  // namespace

FileDialogSubState::FileDialogSubState(Request request, openfl::net::FileDialog::Done done)
    : request_(std::move(request)), done_(std::move(done)) {}

template <class T>
T* FileDialogSubState::place(const runtime::Ref<T>& object) {
  // Each control is tied to the dialog's camera and does not scroll, so the cameras of the screen
  // below cannot shift it.
  auto cams = runtime::make<runtime::Array>();
  cams->push(runtime::Dynamic(camera_.get()));
  object->scrollFactor->set(0, 0);
  object->setCameras(cams);
  add(object.get());
  return object.get();
}

void FileDialogSubState::create() {
  camera_ = runtime::make<FlxCamera>(0, 0, 0, 0, 1);
  // A clear background lets the screen below show through the half-dark shade.
  camera_->bgColor = 0;
  FlxG::cameras().add(camera_.get(), false);
  const double px = (FlxG::width - kWidth) / 2.0, py = (FlxG::height - kHeight) / 2.0;

  auto shade = runtime::make<FlxSprite>();
  shade->makeGraphic(FlxG::width, FlxG::height, int(0x99000000));
  place(shade);
  auto panel = runtime::make<FlxSprite>(px, py);
  panel->loadGraphic(runtime::Dynamic(WidgetArt::box(kWidth, kHeight, WidgetArt::PANEL, WidgetArt::PANEL_EDGE)));
  place(panel);
  place(runtime::make<text::FlxText>(px + 12, py + 10, 0, request_.save ? "Save file" : "Open file", 16));
  path_ = runtime::make<text::FlxText>(px + 12, py + 40, kWidth - 140, "", 8);
  place(path_);
  up_ = runtime::make<FlxButton>(px + kWidth - 100, py + 34, "Parent folder", callback([this] { goUp(); }));
  place(up_);

  folders_ = runtime::make<FileListBox>(px + 12, py + 62, 220, kRows);
  folders_->onActivate = [this](int i) {
    // Entries end in a slash and the parent entry is "../", so joining and normalising handles
    // both: "/a/b" with "../" gives "/a/".
    openFolder((fs::path(folder_) / folders_->items()[i]).lexically_normal().string());
  };
  place(folders_);
  files_ = runtime::make<FileListBox>(px + 244, py + 62, kWidth - 256, kRows);
  // name_ is created further down; that is fine because the callback reads it only when it runs,
  // but no file may be selected before then.
  files_->onSelect = [this](int i) { name_->setInputText(files_->items()[i]); };
  files_->onActivate = [this](int) { confirm(); };
  place(files_);

  message_ = runtime::make<text::FlxText>(px + 12, py + 62 + kRows * FileListBox::ROW_HEIGHT + 8, kWidth - 24, "", 8);
  message_->setColor(0xFFB0A0);
  place(message_);
  place(runtime::make<text::FlxText>(px + 12, py + kHeight - 38, 0, "File name:", 8));
  name_ = runtime::make<addons::ui::FlxUIInputText>(px + 80, py + kHeight - 40, 400, request_.defaultName, 8);
  name_->broadcastToFlxUI = false;
  place(name_);
  confirm_ = runtime::make<FlxButton>(px + kWidth - 190, py + kHeight - 42, request_.save ? "Save" : "Open",
                                      callback([this] { confirm(); }));
  place(confirm_);
  cancel_ = runtime::make<FlxButton>(px + kWidth - 100, py + kHeight - 42, "Cancel", callback([this] { cancel(); }));
  place(cancel_);

  // The question asked before a file is replaced, over the rest. The group moves what
  // it takes by its own position, so its parts are placed relative to the box.
  question_ = runtime::make<group::FlxSpriteGroup>(px + (kWidth - 420) / 2.0, py + (kHeight - 120) / 2.0);
  auto box = runtime::make<FlxSprite>();
  box->loadGraphic(runtime::Dynamic(WidgetArt::box(420, 120, WidgetArt::PANEL, WidgetArt::FOCUS)));
  question_->add(box.get());
  questionText_ = runtime::make<text::FlxText>(16, 16, 388, "", 8);
  question_->add(questionText_.get());
  question_->add(runtime::make<FlxButton>(120, 80, "Replace", callback([this] {
                                            stopAsking();
                                            Result r;
                                            r.kind = Result::Kind::Chosen;
                                            r.path = replacing_;
                                            answer(r);
                                          }))
                     .get());
  question_->add(runtime::make<FlxButton>(220, 80, "Cancel", callback([this] { stopAsking(); })).get());
  // Placed after the other controls so that the question is drawn over them; it stays hidden and
  // inactive until it is needed.
  place(question_);
  question_->visible = question_->active = false;

  std::error_code ec;
  std::string start = lastFolder.empty() ? fs::current_path(ec).string() : lastFolder;
  // This fills the lists and sets the path, message and name fields, so it must come after all of
  // them exist.
  openFolder(start);
  // The focus numbers are 0 for folders, 1 for files and 2 for the name. Saving starts in the name
  // field, opening in the file list.
  focus_ = request_.save ? 2 : 1;
  name_->setHasFocus(request_.save);
  name_->setCaretIndex(static_cast<int>(request_.defaultName.size()));
}

// Decides only what the list shows; a typed name is not held to it. Extensions are requested
// without the dot and compared without case, so "PNG" admits "a.png". An empty request admits
// every file.
bool FileDialogSubState::wanted(const std::string& fileName) const {
  if (request_.extensions.empty()) return true;
  const std::string ext = runtime::StringTools::lower(fs::path(fileName).extension().string());
  for (const auto& e : request_.extensions)
    if (ext == "." + runtime::StringTools::lower(e)) return true;
  return false;
}

void FileDialogSubState::openFolder(const std::string& path) {
  std::error_code ec;
  fs::path folder = fs::absolute(path, ec).lexically_normal();
  // Normalising "/a/b/.." leaves "/a/", which has no file name part; its parent path is "/a". A
  // root is left alone because it has nothing to strip.
  if (folder.has_filename() == false && folder != folder.root_path()) folder = folder.parent_path();
  folder_ = folder.string();
  // Stored before the folder is read, so an unreadable folder still becomes the current one, and
  // the parent entry offers the way out.
  lastFolder = folder_;
  path_->setText(folder_);
  showMessage("");
  std::vector<std::string> dirs, names;
  if (folder != folder.root_path()) dirs.push_back(kParent);
  // The error code forms are used so that a missing or forbidden folder shows a notice instead of
  // throwing.
  fs::directory_iterator it(folder, ec), end;
  if (ec) {
    folders_->setItems(dirs);
    files_->setNotice("This folder cannot be read: " + ec.message());
    return;
  }
  for (; it != end; it.increment(ec)) {
    if (ec) break;
    const std::string name = it->path().filename().string();
    // Names that begin with a dot are left out of both lists.
    if (name.empty() || name[0] == '.') continue;
    // A separate code, so that one entry whose type cannot be read does not end the whole listing
    // through ec.
    std::error_code kind;
    if (it->is_directory(kind))
      dirs.push_back(name + "/");
    else if (wanted(name))
      names.push_back(name);
  }
  auto byName = [](const std::string& a, const std::string& b) {
    return runtime::StringTools::lower(a) < runtime::StringTools::lower(b);
  };
  // Sorting starts after the parent entry, which keeps it at the top.
  std::sort(dirs.begin() + (dirs.empty() || dirs[0] != kParent ? 0 : 1), dirs.end(), byName);
  std::sort(names.begin(), names.end(), byName);
  folders_->setItems(dirs);
  // Read before setItems(), because marking a file there writes its name into the field through
  // onSelect.
  const std::string typed = name_->getText();
  files_->setItems(names);
  if (request_.save) name_->setInputText(typed);  // marking a file does not replace the typed name
}

// At a root the normalised path is the root again, so the dialog stays where it is.
void FileDialogSubState::goUp() { openFolder((fs::path(folder_) / "..").lexically_normal().string()); }

void FileDialogSubState::showMessage(const std::string& text) { message_->setText(text); }

void FileDialogSubState::confirm() {
  // The question must be settled first; otherwise a second confirm could answer with another name
  // behind it.
  if (asking_) return;
  const std::string typed = name_->getText();
  if (typed.empty()) return showMessage(request_.save ? "Type a name for the file." : "Choose a file.");
  // A typed absolute path is taken as it stands, anything else is relative to the folder shown.
  const fs::path target = fs::path(typed).is_absolute() ? fs::path(typed) : fs::path(folder_) / typed;
  std::error_code ec;
  if (fs::is_directory(target, ec)) {
    // Cleared first, because openFolder() keeps the typed text when saving and the folder's name
    // would remain as a file name.
    name_->setInputText("");
    return openFolder(target.string());
  }
  const bool exists = fs::exists(target, ec);
  if (!request_.save && !exists) return showMessage("There is no file named " + typed + " here.");
  if (request_.save && exists) return askToReplace(target.string());
  Result r;
  r.kind = Result::Kind::Chosen;
  r.path = target.lexically_normal().string();
  answer(r);
}

void FileDialogSubState::askToReplace(const std::string& path) {
  // The path is remembered so that the answer concerns the file named in the question.
  replacing_ = path;
  asking_ = true;
  questionText_->setText(fs::path(path).filename().string() + " already exists.\nReplace it?");
  question_->visible = question_->active = true;
  name_->setHasFocus(false);
  controlsTakeInput(false);
}

void FileDialogSubState::stopAsking() {
  asking_ = false;
  question_->visible = question_->active = false;
  controlsTakeInput(true);
}

void FileDialogSubState::controlsTakeInput(bool take) {
  // Under the question, the lists and buttons would take its clicks before it.
  for (FlxBasic* control : std::initializer_list<FlxBasic*>{folders_.get(), files_.get(), name_.get(), confirm_.get(),
                                                            cancel_.get(), up_.get()})
    control->active = take;
}

void FileDialogSubState::cancel() { answer(Result{}); }

void FileDialogSubState::answer(Result result) {
  if (answered_) return;
  // Set before the callback runs: if done_ leads back to cancel(), for example by requesting
  // another dialog, that call returns at once.
  answered_ = true;
  if (done_) done_(std::move(result));
  close();
}

void FileDialogSubState::focusNext() {
  // When opening, Tab switches between the two lists only; from a clicked name field, (2 + 1) % 2
  // leads to the file list. When saving, the name field is the third stop.
  focus_ = (focus_ + 1) % (request_.save ? 3 : 2);
  name_->setHasFocus(focus_ == 2);
}

void FileDialogSubState::update(double elapsed) {
  // Clicks may move the focus too: the name field takes it by itself.
  FlxUISubState::update(elapsed);
  // A button clicked during the base update may already have answered, and keys must not act on a
  // closing dialog.
  if (answered_) return;
  if (name_->getHasFocus()) focus_ = 2;
  folders_->setFocused(focus_ == 0);
  files_->setFocused(focus_ == 1);
  auto& keys = *FlxG::keys;
  if (asking_) {
    if (keys.justPressed(FlxKey::ESCAPE)) stopAsking();
    if (keys.justPressed(FlxKey::ENTER)) {
      stopAsking();
      Result r;
      r.kind = Result::Kind::Chosen;
      r.path = replacing_;
      answer(r);
    }
    // The question takes the keys for itself, so Escape closes only the question and not the
    // dialog as well.
    return;
  }
  if (keys.justPressed(FlxKey::ESCAPE)) return cancel();
  if (keys.justPressed(FlxKey::TAB)) focusNext();
  // There is no list while the name field has the focus, which leaves the arrows and Backspace to
  // text editing.
  FileListBox* list = focus_ == 0 ? folders_.get() : focus_ == 1 ? files_.get() : nullptr;
  if (list && keys.justPressed(FlxKey::UP)) list->moveSelection(-1);
  if (list && keys.justPressed(FlxKey::DOWN)) list->moveSelection(1);
  if (list && keys.justPressed(FlxKey::BACKSPACE)) return goUp();
  if (keys.justPressed(FlxKey::ENTER)) {
    // Enter opens the marked folder; with no folder marked, or from the other controls, it
    // confirms.
    if (focus_ == 0 && folders_->getSelected() >= 0) {
      const std::string chosen = folders_->items()[folders_->getSelected()];
      return openFolder((fs::path(folder_) / chosen).lexically_normal().string());
    }
    confirm();
  }
}

void FileDialogSubState::destroy() {
  // Put away without an answer (the screen was left): that is a cancel.
  if (!answered_) {
    answered_ = true;
    if (done_) done_(Result{});
  }
  // Releases whatever the callback captured, even if the dialog object itself lives on.
  done_ = {};
  // The camera is missing if create() never ran, and resetting it makes a repeated destroy() skip
  // this step.
  if (camera_) {
    FlxG::cameras().remove(camera_.get(), true);
    camera_.reset();
  }
  FlxUISubState::destroy();
}

}  // namespace flixel::ui

VORTA_REGISTER(flixel::ui::FileDialogSubState, "flixel.ui.FileDialogSubState", flixel::addons::ui::FlxUISubState) {
  using flixel::ui::FileDialogSubState;
  // Scripts can set the starting folder for the next dialog and drive an open one through the same
  // methods as its buttons.
  b.staticField("lastFolder", &FileDialogSubState::lastFolder)
      .prop("folder", [](FileDialogSubState& d) { return d.folder(); })
      .method("openFolder", &FileDialogSubState::openFolder)
      .method("confirm", &FileDialogSubState::confirm)
      .method("cancel", &FileDialogSubState::cancel);
}
