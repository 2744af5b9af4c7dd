#pragma once
// One of the story menu's three week characters: an animated picture whose look (sheet,
// idle and confirm prefixes, scale, offset, mirroring) comes from its character file.
// Changing the character swaps file and sheet in place; an empty name hides it.
#include <string>

#include "flixel/FlxSprite.h"
#include "objects/MenuCharacterFile.h"

namespace objects {

class MenuCharacter : public flixel::FlxSprite {
  VORTA_CLASS(MenuCharacter)

  explicit MenuCharacter(double x = 0, const runtime::Dynamic& character = runtime::Dynamic("bf"));

  void changeCharacter(const runtime::Dynamic& character = runtime::Dynamic("bf"));

  // The character file for a name: the mods first, then the game's own, else the
  // default character's. Unreadable files stand aside for the default's as well.
  static std::optional<MenuCharacterFile> findFile(const std::string& name);

  static std::string DEFAULT_CHARACTER;

  // Null until the first change, so the first one always loads.
  runtime::Dynamic character;
  bool hasConfirmAnimation = false;
};

}  // namespace objects
