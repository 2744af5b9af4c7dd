#pragma once
// The engine's own open and save dialog, shown over the screen when the desktop offers
// none: the folders of the current folder on the left, its files (only those of the
// asked-for extensions) on the right, a name field, and the confirm and cancel buttons.
// Saving over an existing file asks first. It draws on a camera of its own, so the
// screen's zoom and scroll never move it.
//
// Mouse: a click marks a folder or file, a second click opens the folder or takes the
// file. Keys: Up and Down move the mark, Tab goes from the folders to the files (and to
// the name field when saving), Enter opens the marked folder or confirms, Backspace
// (outside the name field) goes up one folder, Escape cancels.
#include <functional>
#include <string>

#include "flixel/FlxCamera.h"
#include "flixel/addons/ui/FlxUIInputText.h"
#include "flixel/addons/ui/FlxUISubState.h"
#include "flixel/text/FlxText.h"
#include "flixel/ui/FileListBox.h"
#include "flixel/ui/FlxButton.h"
#include "openfl/net/FileDialog.h"

namespace flixel::ui {

class FileDialogSubState : public addons::ui::FlxUISubState {
  VORTA_CLASS(FileDialogSubState)

  using Request = openfl::net::FileDialog::Request;
  using Result = openfl::net::FileDialog::Result;

  FileDialogSubState(Request request = {}, openfl::net::FileDialog::Done done = {});

  void create() override;
  void update(double elapsed) override;
  void destroy() override;

  // Where the next dialog starts: the folder the last one was in (at first, the game's
  // working folder).
  static std::string lastFolder;

  const std::string& folder() const { return folder_; }
  void openFolder(const std::string& path);
  void goUp();
  // What the confirm button does: opens a typed folder, asks before replacing, or answers.
  void confirm();
  void cancel();
  addons::ui::FlxUIInputText* nameField() const { return name_.get(); }
  FileListBox* folderList() const { return folders_.get(); }
  FileListBox* fileList() const { return files_.get(); }
  bool askingToReplace() const { return asking_; }
  const std::string& message() const { return message_->getText(); }

 private:
  template <class T>
  T* place(const runtime::Ref<T>& object);
  void answer(Result result);
  void showMessage(const std::string& text);
  void askToReplace(const std::string& path);
  void stopAsking();
  void controlsTakeInput(bool take);
  bool wanted(const std::string& fileName) const;
  void focusNext();

  Request request_;
  openfl::net::FileDialog::Done done_;
  bool answered_ = false;
  std::string folder_;
  std::string replacing_;
  bool asking_ = false;
  int focus_ = 1;  // 0 folders, 1 files, 2 name field
  runtime::Ref<FlxCamera> camera_;
  runtime::Ref<text::FlxText> path_;
  runtime::Ref<text::FlxText> message_;
  runtime::Ref<FileListBox> folders_;
  runtime::Ref<FileListBox> files_;
  runtime::Ref<addons::ui::FlxUIInputText> name_;
  runtime::Ref<FlxButton> confirm_;
  runtime::Ref<FlxButton> cancel_;
  runtime::Ref<FlxButton> up_;
  runtime::Ref<group::FlxSpriteGroup> question_;
  runtime::Ref<text::FlxText> questionText_;
};

}  // namespace flixel::ui
