#include "openfl/net/FileDialog.h"

#include <cstdlib>
#include <mutex>

#include "openfl/net/CommandFileDialog.h"
#include "openfl/net/PortalFileDialog.h"

namespace openfl::net {

namespace {

std::mutex engineMutex;
std::shared_ptr<FileDialog>& engineSlot() {
  static std::shared_ptr<FileDialog> dialog;
  return dialog;
}

// Stands in when no dialog at all can be shown: every request fails, saying why.
class NoFileDialog : public FileDialog {
 public:
  std::string name() const override { return "none"; }
  void show(const Request&, Done done) override {
    Result r;
    r.kind = Result::Kind::Failed;
    r.error = "no file dialog is available";
    // The answer comes before show returns, on the caller's own thread, so a caller must not hold
    // a lock that done takes.
    done(r);
  }
};

std::shared_ptr<FileDialog> byName(const std::string& name) {
  if (name == "portal") return std::make_shared<PortalFileDialog>();
  if (name == "zenity") return std::make_shared<CommandFileDialog>(CommandFileDialog::Tool::Zenity);
  if (name == "kdialog") return std::make_shared<CommandFileDialog>(CommandFileDialog::Tool::Kdialog);
  // Reached for "engine" and also for a name that is not known.
  return FileDialog::engineDialog();
}

}  // namespace

void FileDialog::installEngineDialog(std::shared_ptr<FileDialog> dialog) {
  std::lock_guard lock(engineMutex);
  engineSlot() = std::move(dialog);
}

std::shared_ptr<FileDialog> FileDialog::engineDialog() {
  std::lock_guard lock(engineMutex);
  return engineSlot() ? engineSlot() : std::make_shared<NoFileDialog>();
}

std::shared_ptr<FileDialog> FileDialog::pick() {
  // An empty setting counts as unset. A helper named here is used without checking that it is
  // available.
  if (const char* chosen = std::getenv("VORTA_FILE_DIALOG"); chosen && *chosen) return byName(chosen);
  if (PortalFileDialog::available()) return byName("portal");
  if (CommandFileDialog::available(CommandFileDialog::Tool::Zenity)) return byName("zenity");
  if (CommandFileDialog::available(CommandFileDialog::Tool::Kdialog)) return byName("kdialog");
  return engineDialog();
}

}  // namespace openfl::net
