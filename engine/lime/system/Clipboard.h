#pragma once
// The system clipboard's text (the headless backend keeps its own).
#include <string>

namespace lime::system {

class Clipboard {
 public:
  static std::string getText();
  static void setText(const std::string& text);
};

}  // namespace lime::system
