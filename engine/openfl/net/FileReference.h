#pragma once
// A file the user picks in the platform's open or save dialog. browse() raises "select"
// once a file is chosen (name and path then set), save() writes the text to the chosen
// file through a temporary file renamed over it and raises "select" then "complete";
// either raises "cancel" when the user backs out and "ioError" (with the reason in its
// text) when the dialog or the write fails. A desktop dialog that cannot be shown gives
// way to the engine's own. The game keeps running while a dialog is
// open; the events arrive on the main thread, at the start of a later frame.
#include <string>

#include "openfl/events/EventDispatcher.h"
#include "openfl/net/FileDialog.h"

namespace openfl::net {

class FileReference : public events::EventDispatcher {
  VORTA_CLASS(FileReference)

  FileReference() = default;

  // typeFilter: a list of FileFilter (null: any file). False when a dialog of this file
  // reference is still open.
  bool browse(const runtime::Dynamic& typeFilter = runtime::Dynamic());
  void save(const runtime::Dynamic& data, const std::string& defaultFileName = "");
  bool busy() const { return busy_; }

  // Hands the answers of finished dialogs to their file references (each frame).
  static void deliverAnswers();

  std::string name;
  std::string path;  // the full path, once chosen

 private:
  void start(const FileDialog::Request& request, std::string text);
  static void show(FileDialog& dialog, int id, const FileDialog::Request& request);
  void answered(const FileDialog::Result& result, bool save, const std::string& text);
  bool busy_ = false;
};

}  // namespace openfl::net
