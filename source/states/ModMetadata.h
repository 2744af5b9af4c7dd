#pragma once
// What the mods menu shows of one mod folder: title, description, the background tint
// while it is selected, and whether changing it needs a restart; read from the folder's
// "pack.json", with defaults for whatever the file leaves out.
#include <string>

#include "objects/Alphabet.h"
#include "objects/AttachedSprite.h"
#include "runtime/ClassMacros.h"
#include "runtime/Object.h"

namespace states {

class ModMetadata : public runtime::Object {
  VORTA_CLASS(ModMetadata)

  explicit ModMetadata(const std::string& folder);

  std::string folder;
  std::string name;
  std::string description = "No description provided.";
  int color;
  bool restart = false;
  runtime::Ref<objects::Alphabet> alphabet;
  runtime::Ref<objects::AttachedSprite> icon;

  // The pack's "color" as an opaque colour: missing elements take 170, 0 and 255.
  static int packColor(const runtime::Dynamic& rgb);
};

}  // namespace states
