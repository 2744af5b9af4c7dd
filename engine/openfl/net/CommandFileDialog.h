#pragma once
// The desktop's file dialog through a helper program, zenity or kdialog, run with its
// arguments (no shell) on a thread of its own; the chosen path is what it prints.
#include "openfl/net/FileDialog.h"

namespace openfl::net {

class CommandFileDialog : public FileDialog {
 public:
  enum class Tool { Zenity, Kdialog };

  explicit CommandFileDialog(Tool tool) : tool_(tool) {}

  std::string name() const override { return tool_ == Tool::Zenity ? "zenity" : "kdialog"; }
  void show(const Request& request, Done done) override;

  // Whether the program is on the PATH and there is a display to show it on.
  static bool available(Tool tool);
  // The program's arguments for a request (the first is the program), started in `folder`.
  static std::vector<std::string> arguments(Tool tool, const Request& request, const std::string& folder);

 private:
  Tool tool_;
};

}  // namespace openfl::net
