#pragma once
// The engine's own file dialog as the platform layer asks for it: each request opens a
// FileDialogSubState over the topmost open screen.
#include "openfl/net/FileDialog.h"

namespace flixel::ui {

class EngineFileDialog : public openfl::net::FileDialog {
 public:
  std::string name() const override { return "engine"; }
  // Main thread only. A dialog still open is cancelled first.
  void show(const Request& request, Done done) override;
};

}  // namespace flixel::ui
