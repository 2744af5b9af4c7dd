/*
 * Polls the count of failed saves on each update, shows one timed text when it has moved, then
 * takes the text away.
 */
#include "backend/SaveFailNote.h"

#include "backend/Paths.h"
#include "flixel/FlxG.h"
#include "flixel/system/frontEnds/CameraFrontEnd.h"
#include "flixel/util/FlxSave.h"
#include "runtime/Array.h"

namespace backend {

using flixel::FlxG;
using flixel::util::FlxSave;

SaveFailNote::SaveFailNote() : seen_(FlxSave::failedWrites()) {}

void SaveFailNote::update(flixel::FlxState& state, double elapsed) {
  // The countdown starts on the update after the one that showed the note.
  if (text_) {
    left_ -= elapsed;
    if (left_ > 0) return;
    state.remove(text_.get(), true);
    text_->destroy();
    text_.reset();
  }
  // Nothing here clears shown_, so once the note is gone later failures leave the screen
  // unchanged.
  if (shown_ || FlxSave::failedWrites() == seen_) return;
  shown_ = true;
  left_ = kSeconds;
  text_ = runtime::make<flixel::text::FlxText>(10, FlxG::height - 30, 0, "Could not save: " + FlxSave::lastFailure());
  text_->setFormat(Paths::font("vcr.ttf"), 16, int(0xFFFFFFFF), "left", flixel::text::FlxTextBorderStyle::OUTLINE,
                   0xFF000000u);
  text_->scrollFactor->set(0, 0);
  // Over everything the screen draws, whatever its cameras do.
  auto& cameras = FlxG::cameras().list->items;
  // The last camera in the list draws on top; back() needs a list that is not empty.
  if (!cameras.empty())
    text_->setCameras(runtime::make<runtime::Array>(std::vector<runtime::Dynamic>{runtime::Dynamic(cameras.back())}));
  state.add(text_.get());
}

}  // namespace backend
