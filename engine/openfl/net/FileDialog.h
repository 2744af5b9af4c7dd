#pragma once
// The open and save dialogs behind FileReference. The desktop's own is used where one
// is available: the desktop portal's file chooser over the session bus, else zenity or
// kdialog; otherwise the engine's own dialog, which the widget layer installs. The
// setting VORTA_FILE_DIALOG ("portal", "zenity", "kdialog" or "engine") picks one.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace openfl::net {

class FileDialog {
 public:
  struct Request {
    bool save = false;
    std::string defaultName;  // the file name a save dialog proposes
    std::string filterDescription;
    std::vector<std::string> extensions;  // without the dot; none: any file
  };
  struct Result {
    // Unavailable: the desktop's dialog could not be shown at all; the engine's own
    // is shown in its place.
    enum class Kind { Chosen, Cancelled, Failed, Unavailable };
    Kind kind = Kind::Cancelled;
    std::string path;   // the full path chosen
    std::string error;  // why it failed
  };
  using Done = std::function<void(Result)>;

  virtual ~FileDialog() = default;
  virtual std::string name() const = 0;
  // Shows the dialog and returns at once; done runs exactly once, on whichever thread
  // the dialog answers on, when the user has chosen, cancelled, or it failed.
  virtual void show(const Request& request, Done done) = 0;

  static void installEngineDialog(std::shared_ptr<FileDialog> dialog);
  static std::shared_ptr<FileDialog> engineDialog();
  // The dialog to use now.
  static std::shared_ptr<FileDialog> pick();
};

}  // namespace openfl::net
