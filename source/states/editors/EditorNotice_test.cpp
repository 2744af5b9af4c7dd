// What the editors say on screen when a save ends: saved, cancelled or failed (a folder
// that cannot be written), and the names they refuse before a dialog opens.
#include "states/editors/EditorNotice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>

#include "runtime/Json.h"
#include "states/editors/CharacterEditorState.h"
#include "states/editors/DialogueCharacterEditorState.h"
#include "states/editors/DialogueEditorState.h"
#include "states/editors/MenuCharacterEditorState.h"
#include "states/editors/WeekEditorState.h"
#include "tests/support/EditorGame.h"

namespace {

namespace fs = std::filesystem;
using namespace states::editors;

// Runs the real editor screens with a scripted file dialog and reads back the notice a user would
// see.
class EditorNoticeTest : public states::testing::EditorGame {
 protected:
  // One editor under test: make builds its screen and save triggers its save. The save functions
  // cast the current state to their editor and use the result directly, so that editor must have
  // been started first.
  struct Editor {
    const char* name;
    std::function<runtime::Ref<flixel::FlxState>()> make;
    std::function<void()> save;
  };
  std::vector<Editor> editors() {
    return {
        {"character", [] { return runtime::make<CharacterEditorState>("bf", false); },
         [] { dynamic_cast<CharacterEditorState*>(flixel::FlxG::state())->saveCharacter(); }},
        {"week", [] { return runtime::make<WeekEditorState>(); },
         [] { WeekEditorState::saveWeek(dynamic_cast<WeekEditorState*>(flixel::FlxG::state())->weekFile); }},
        {"dialogue", [] { return runtime::make<DialogueEditorState>(); },
         [] { dynamic_cast<DialogueEditorState*>(flixel::FlxG::state())->saveDialogue(); }},
        {"menu character", [] { return runtime::make<MenuCharacterEditorState>(); },
         [] { dynamic_cast<MenuCharacterEditorState*>(flixel::FlxG::state())->saveCharacter(); }},
        {"portrait", [] { return runtime::make<DialogueCharacterEditorState>(); },
         [] { dynamic_cast<DialogueCharacterEditorState*>(flixel::FlxG::state())->saveCharacter(); }},
    };
  }
  static std::string said() {
    auto* notice = EditorNotice::current();
    // A faded notice stays in the state and keeps its text, so visibility is tested too; hidden
    // and never posted both read as an empty string.
    return notice && notice->visible ? notice->getText() : std::string();
  }
};

TEST_F(EditorNoticeTest, EveryEditorSaysHowItsSaveEnded) {
  // A file where the folder should be: nothing can be written inside it.
  std::ofstream(folder_ / "blocked") << "";
  for (const Editor& editor : editors()) {
    SCOPED_TRACE(editor.name);
    // A notice belongs to the state it was added to, so a new screen starts without the message of
    // the editor before.
    start(editor.make());
    seconds(1);
    // The parent of this path is a plain file, which makes the write fail after the dialog has
    // been answered normally.
    user.choose((folder_ / "blocked" / "x.json").string());
    editor.save();
    step(2);
    // Only the beginning is compared: the reason must start with the chosen path, and whatever
    // follows it is left open.
    EXPECT_EQ(said().rfind("Could not save: " + (folder_ / "blocked" / "x.json").string(), 0), 0u) << said();
    // Cancelling straight after the failure also shows that the failed save freed its exchange,
    // and the new text replaces the old on the same notice.
    user.cancel();
    editor.save();
    step(2);
    EXPECT_EQ(said(), "Saving cancelled");
    user.choose((folder_ / "saved.json").string());
    editor.save();
    step(2);
    EXPECT_EQ(said(), "Saved " + (folder_ / "saved.json").string());
    EXPECT_TRUE(fs::exists(folder_ / "saved.json"));
    // Removed so that the next editor's existence check cannot pass on this editor's file.
    fs::remove(folder_ / "saved.json");
    // The notice goes after a few seconds.
    seconds(EditorNotice::kShown + EditorNotice::kFade + 0.5);
    // 4 seconds shown, 1 fading and 0.5 to spare make 5.5 seconds, past the point where update()
    // hides the line.
    EXPECT_EQ(said(), "");
  }
}

// Goes through four editors in turn. The first two must stop a save before a dialog is requested,
// the last two must leave their animations unchanged, and each must say which name is needed.
TEST_F(EditorNoticeTest, AnEmptyNameIsRefusedBeforeAnyDialog) {
  start(runtime::make<WeekEditorState>());
  seconds(1);
  // Two spaces, not an empty field: a name made of blanks must count as missing.
  type(*screen<WeekEditorState>()->weekFileInputText, "  ");
  WeekEditorState::saveWeek(screen<WeekEditorState>()->weekFile);
  step();
  EXPECT_TRUE(user.requests().empty());
  EXPECT_EQ(said(), "Type the week's file name before saving");

  start(runtime::make<MenuCharacterEditorState>());
  seconds(1);
  type(*screen<MenuCharacterEditorState>()->imageInputText, "");
  screen<MenuCharacterEditorState>()->saveCharacter();
  step();
  // The list of requests spans the whole test, so this covers the week editor's attempt as well.
  EXPECT_TRUE(user.requests().empty());
  EXPECT_EQ(said(), "Type the image's name before saving");

  start(runtime::make<CharacterEditorState>("bf", false));
  seconds(1);
  auto* editor = screen<CharacterEditorState>();
  // Taken before the attempt, so the test depends on the list not growing and not on how many
  // animations the character has.
  const int before = editor->character->animationsArray.as<runtime::ArrayBase>()->length();
  editor->animationInputText->setInputText("");
  editor->addOrUpdateAnimation();
  step();
  EXPECT_EQ(editor->character->animationsArray.as<runtime::ArrayBase>()->length(), before);
  EXPECT_EQ(said(), "Type the animation's name first");

  start(runtime::make<DialogueCharacterEditorState>());
  seconds(1);
  auto* portrait = screen<DialogueCharacterEditorState>();
  // The whole record is kept as text, so a change to any field would show, not only an added
  // animation.
  const std::string saved = runtime::Json::writeCompact(portrait->character->jsonFile);
  portrait->animationInputText->setInputText(" ");
  portrait->addOrUpdateAnimation();
  step();
  EXPECT_EQ(runtime::Json::writeCompact(portrait->character->jsonFile), saved);
  EXPECT_EQ(said(), "Type the animation's name first");
}

}  // namespace
