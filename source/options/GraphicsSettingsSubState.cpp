/*
 * Builds a page of graphics options with a dancing character as a live preview for the
 * anti-aliasing row. The constructor creates the character hidden, adds the rows, calls build()
 * and only then inserts the character into the draw order. Each selection change decides whether
 * it shows, and callbacks apply smoothing and frame rate as soon as they are changed.
 */
#include "options/GraphicsSettingsSubState.h"

#include "backend/ClientPrefs.h"
#include "flixel/FlxG.h"
#include "flixel/animation/FlxAnimationController.h"
#include "runtime/ClassBuilder.h"
#include "states/MenuKit.h"

namespace options {

using flixel::FlxG;
using runtime::Dynamic;

GraphicsSettingsSubState::GraphicsSettingsSubState() {
  title = Dynamic("Graphics");
  rpcTitle = Dynamic("Graphics Settings Menu");

  boyfriend = runtime::make<objects::Character>(840, 170, "mumbleton", true);
  // Scales to 75% of the width. Scaling leaves the hitbox as it was, so updateHitbox() has to
  // follow.
  boyfriend->setGraphicSize(static_cast<int>(boyfriend->getWidth() * 0.75));
  boyfriend->updateHitbox();
  boyfriend->dance();
  // The callback is stored inside the character's own animation controller. A raw pointer keeps it
  // from holding a counted reference to its own owner.
  objects::Character* dancer = boyfriend.get();
  // Starts the dance again whenever an animation ends, so the preview keeps moving.
  boyfriend->animation->finishCallback = [dancer](const std::string&) { dancer->dance(); };
  boyfriend->visible = false;

  auto row = [this](const char* name, const char* description, const char* variable, const char* type) {
    return addOption(runtime::make<Option>(name, Dynamic(description), variable, Dynamic(type)));
  };
  row("Low Quality", "If checked, disables some background details,\ndecreases loading times and improves performance.",
      "lowQuality", "bool");
  Option* smoothing = row(
      "Anti-Aliasing", "If unchecked, disables anti-aliasing, increases performance\nat the cost of sharper visuals.",
      "antialiasing", "bool");
  // Must directly follow the row's creation, while that row is still the last in the array.
  antialiasingOption = optionsArray->length() - 1;
  smoothing->onChange = states::MenuKit::callback([this] { onChangeAntiAliasing(); });
  row("Shaders",
      "If unchecked, disables shaders.\nIt's used for some visual effects, and also CPU intensive for weaker PCs.",
      "shaders", "bool");
  row("GPU Caching",
      "If checked, allows the GPU to be used for caching textures, decreasing RAM usage.\nDon't turn this on if you "
      "have a shitty Graphics Card.",
      "cacheOnGPU", "bool");
  Option* framerate = row("Framerate", "Pretty self explanatory, isn't it?", "framerate", "int");
  framerate->minValue = Dynamic(60);
  framerate->maxValue = Dynamic(240);
  framerate->displayFormat = "%v FPS";
  framerate->onChange = states::MenuKit::callback([this] { onChangeFramerate(); });

  build();
  // Behind the rows, directly above the background.
  insert(1, boyfriend.get());
}

// The base call goes first, so the comparison uses the newly selected row.
void GraphicsSettingsSubState::changeSelection(int change) {
  BaseOptionsMenu::changeSelection(change);
  if (boyfriend) boyfriend->visible = curSelected == antialiasingOption;
}

void GraphicsSettingsSubState::onChangeAntiAliasing() {
  const bool smooth = backend::ClientPrefs::data->antialiasing;
  // Visits only the page's direct members. Empty slots and members that are not sprites fail the
  // cast and are skipped; text is left out on purpose and keeps its own smoothing.
  for (const auto& member : members->items) {
    auto* sprite = dynamic_cast<flixel::FlxSprite*>(member.get());
    if (sprite && !dynamic_cast<flixel::text::FlxText*>(sprite)) sprite->antialiasing = smooth;
  }
}

// Hands the stored rate to ClientPrefs, so it applies without a restart.
void GraphicsSettingsSubState::onChangeFramerate() {
  backend::ClientPrefs::applyFramerate(backend::ClientPrefs::data->framerate);
}

}  // namespace options

// Registers the page as a child of BaseOptionsMenu and exposes the preview and its row index by
// name.
VORTA_REGISTER(options::GraphicsSettingsSubState, "options.GraphicsSettingsSubState", options::BaseOptionsMenu) {
  using options::GraphicsSettingsSubState;
  b.ctor<>()
      .field("antialiasingOption", &GraphicsSettingsSubState::antialiasingOption)
      .field("boyfriend", &GraphicsSettingsSubState::boyfriend)
      .method("changeSelection", [](GraphicsSettingsSubState& s, int change) { s.changeSelection(change); })
      .method("onChangeAntiAliasing", &GraphicsSettingsSubState::onChangeAntiAliasing)
      .method("onChangeFramerate", &GraphicsSettingsSubState::onChangeFramerate);
}
