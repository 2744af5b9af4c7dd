// A dialogue written in the dialogue editor and saved into a song's folder is the one a
// mod's script then shows before that song's countdown.
#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "cutscenes/DialogueBoxVorta.h"
#include "states/PlayState.h"
#include "states/editors/DialogueEditorState.h"
#include "tests/support/PlayFixture.h"
#include "tests/support/ScriptedFileDialog.h"

namespace {

using runtime::Dynamic;
using states::editors::DialogueEditorState;

// Runs the editor and a played song in one test, so the file written by the first is the one read
// by the second.
class DialogueEditorPlay : public states::testing::PlayFixture {
 protected:
  openfl::testing::ScriptedFileDialog user;
};

TEST_F(DialogueEditorPlay, ASavedDialoguePlaysBeforeTheSong) {
  const auto songFolder = gameFolder() / "mods/playtest/data/tiny";
  // The folder has to be there first, since an std::ofstream does not create missing folders.
  std::filesystem::create_directories(songFolder);
  // How mods open a song with dialogue: the script holds the countdown back once.
  std::ofstream(songFolder / "script.lua") << R"(
local allow = false
function onStartCountdown()
  if not allow then
    allow = true
    startDialogue('dialogue')
    return Function_Stop
  end
  return Function_Continue
end
)";

  auto editor = runtime::make<DialogueEditorState>();
  start(editor);
  frames(60);
  // getEvent() reads the text from the field and ignores the data passed along, so the field is
  // set before the event is raised.
  auto say = [&](flixel::addons::ui::FlxUIInputText& field, const std::string& text) {
    field.setInputText(text);
    editor->getEvent("change_input_text", &field, Dynamic(text), Dynamic());
  };
  say(*editor->characterInputText, "dad");
  say(*editor->lineInputText, "Who goes there?");
  // P inserts a default line at index 1 and selects it, so the next say() writes the second line
  // and leaves the first alone.
  keyDown(SDLK_p);
  frame();
  keyUp(SDLK_p);
  frame();
  say(*editor->lineInputText, "Only me.");
  // The answer is queued before saveDialogue() asks for a file name.
  user.choose((songFolder / "dialogue.json").string());
  editor->saveDialogue();
  frame();
  ASSERT_TRUE(std::filesystem::exists(songFolder / "dialogue.json"));

  auto p = play("tiny");
  // The script's first onStartCountdown() call starts the dialogue and returns Function_Stop,
  // which is why the box exists while startedCountdown is still false.
  auto* box = p->vortaDialogue.as<cutscenes::DialogueBoxVorta>();
  ASSERT_NE(box, nullptr) << "the saved dialogue is on screen before the countdown";
  EXPECT_FALSE(p->startedCountdown);
  auto* lines = box->dialogueList.get("dialogue").as<runtime::ArrayBase>();
  ASSERT_NE(lines, nullptr);
  ASSERT_EQ(lines->length(), 2);
  EXPECT_EQ(lines->at(0).get("portrait").toString(), "dad");
  EXPECT_EQ(lines->at(0).get("text").toString(), "Who goes there?");
  EXPECT_EQ(lines->at(1).get("text").toString(), "Only me.");
  EXPECT_TRUE(box->box->flipX) << "the first speaker sits on the left";
}

}  // namespace
