#include "flixel/ui/EngineFileDialog.h"

#include "flixel/FlxG.h"
#include "flixel/FlxSubState.h"
#include "flixel/ui/FileDialogSubState.h"

namespace flixel::ui {

namespace {

// Installed when the engine loads, so FileReference falls back to it.
const bool installed = [] {
  openfl::net::FileDialog::installEngineDialog(std::make_shared<EngineFileDialog>());
  return true;
}();

}  // namespace

void EngineFileDialog::show(const Request& request, Done done) {
  FlxState* top = FlxG::state();
  if (!top) {
    Result failed;
    failed.kind = Result::Kind::Failed;
    failed.error = "there is no screen to show the file dialog on";
    return done(failed);
  }
  while (FlxSubState* sub = top->getSubState()) {
    if (auto* open = dynamic_cast<FileDialogSubState*>(sub)) {
      // A second request replaces the dialog still open, which counts as cancelled.
      open->cancel();
      break;
    }
    top = sub;
  }
  top->openSubState(new FileDialogSubState(request, std::move(done)));
}

}  // namespace flixel::ui
