#pragma once
// The hub of the editors: a list of every editor in the bitmap font, and a bar along
// the bottom that picks the mod folder the editors look in first. The chosen folder
// stays current after the menu is left.
#include <string>

#include "backend/MusicBeatState.h"
#include "flixel/group/FlxTypedGroup.h"
#include "flixel/text/FlxText.h"
#include "objects/Alphabet.h"
#include "runtime/Array.h"
#include "runtime/TypedArray.h"

namespace states::editors {

class MasterEditorMenu : public backend::MusicBeatState {
  VORTA_CLASS(MasterEditorMenu)

  using TextGroup = flixel::group::FlxTypedGroup<objects::Alphabet>;

  MasterEditorMenu();

  void create() override;
  void update(double elapsed) override;

  void changeSelection(int change = 0);
  void changeDirectory(int change = 0);
  // Opens the editor of the entry with this text; an editor this build lacks leaves the
  // menu where it is.
  void openEditor(const std::string& entry);

  runtime::Ref<runtime::TypedArray<std::string>> options;
  runtime::Ref<TextGroup> grpTexts;
  // The bar's choices: null (no mod folder), then the mod folders.
  runtime::Ref<runtime::Array> directories;
  int curSelected = 0;
  int curDirectory = 0;
  runtime::Ref<flixel::text::FlxText> directoryTxt;
};

}  // namespace states::editors
