#pragma once
// Tests of the editors on the headless backend: the menus' fixture, a user scripted at
// the platform's file dialogs, and small files written and read in the test's folder.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "flixel/addons/ui/FlxUIInputText.h"
#include "flixel/addons/ui/FlxUIState.h"
#include "tests/support/MenuGame.h"
#include "tests/support/ScriptedFileDialog.h"

namespace states::testing {

class EditorGame : public MenuGame {
 protected:
  void SetUp() override {
    MenuGame::SetUp();
    answeredFlashing();
  }
  // Writes a file into the test's folder; returns its full path.
  std::string write(const std::string& name, const std::string& text) {
    std::ofstream(folder_ / name, std::ios::binary) << text;
    return (folder_ / name).string();
  }
  // Types into a field as a user would: the text, then the field's change event to the
  // screen on show.
  static void type(flixel::addons::ui::FlxUIInputText& field, const std::string& text) {
    field.setInputText(text);
    if (auto* screen = dynamic_cast<flixel::addons::ui::FlxUIState*>(flixel::FlxG::state()))
      screen->getEvent("change_input_text", &field, runtime::Dynamic(text), runtime::Dynamic());
  }
  std::string at(const std::string& name) const { return (folder_ / name).string(); }
  static std::string read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  openfl::testing::ScriptedFileDialog user;
};

}  // namespace states::testing
