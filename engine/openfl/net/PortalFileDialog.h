#pragma once
// The desktop portal's file chooser (org.freedesktop.portal.FileChooser) over the
// session bus: the request runs on a thread of its own, which waits for the portal's
// Response signal and hands back the chosen file's path.
#include "openfl/net/FileDialog.h"

namespace openfl::net {

class PortalFileDialog : public FileDialog {
 public:
  std::string name() const override { return "portal"; }
  void show(const Request& request, Done done) override;

  // Whether the session bus has a portal service (asked once).
  static bool available();
};

}  // namespace openfl::net
