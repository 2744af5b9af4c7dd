#pragma once
// A line at the foot of an editor's screen saying how a file exchange ended: saved,
// cancelled or failed, and why. It draws on a camera of its own, so the editor's zoom
// and scroll never move it off the screen, and fades out after a few seconds.
#include <string>

#include "flixel/FlxCamera.h"
#include "flixel/text/FlxText.h"

namespace states::editors {

class EditorNotice : public flixel::text::FlxText {
  VORTA_CLASS(EditorNotice)

  EditorNotice();

  // Shows the text over the current screen, adding the screen's notice the first time.
  static EditorNotice* post(const std::string& text, bool failure = false);
  // The current screen's notice, null before anything was posted there.
  static EditorNotice* current();

  void update(double elapsed) override;
  void destroy() override;

  // Seconds it stays fully visible, then seconds it fades.
  static constexpr double kShown = 4, kFade = 1;

 private:
  void show(const std::string& text, bool failure);

  double age_ = 0;
  runtime::Ref<flixel::FlxCamera> camera_;
};

}  // namespace states::editors
