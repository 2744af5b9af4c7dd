#pragma once
// The readings a note makes while it is built: settings, chart fields, the skin option,
// lane colours, the note sheet and the frames of its animations. While a batch is open
// (a chart's notes are made in one go) each is read once and handed to every note after;
// nothing a note runs while it is made (its type's settings) changes them. With no batch
// open every reading is live.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "flixel/FlxSprite.h"
#include "flixel/graphics/frames/FlxFramesCollection.h"
#include "runtime/Anon.h"
#include "runtime/Dynamic.h"

namespace objects {

class NoteBatch {
 public:
  NoteBatch();
  ~NoteBatch();
  NoteBatch(const NoteBatch&) = delete;
  NoteBatch& operator=(const NoteBatch&) = delete;

  // A field of the settings / of the chart record (null when absent).
  static runtime::Dynamic setting(std::string_view name);
  static runtime::Dynamic songField(std::string_view name);
  // The file-name form of a skin option ("" at its default).
  static std::string optionPostfix(std::string_view settingName);
  // The lane's colours of the settings (missing elements count as 0); false when the
  // settings hold none for the lane.
  static bool laneColors(int lane, int out[3]);

  // The frames of a note sheet. Outside a batch the picture is looked up (and counted as
  // in use) each time, but its frame list is parsed again only when the picture changed.
  static runtime::Dynamic sheetFrames(const std::string& skin);
  // Whether any frame of the collection starts with the prefix.
  static bool hasFramePrefix(const flixel::graphics::frames::FlxFramesCollection* frames, const std::string& prefix);
  // The sprite's animation controller's addByPrefix, with the frames found once per
  // sheet and prefix in a batch.
  static void addByPrefix(flixel::FlxSprite& sprite, const std::string& name, const std::string& prefix,
                          double frameRate = 30, bool looped = true);

  // The record every note of the batch starts its settings from, made once by `make`;
  // null when no batch is open (each note then makes its own).
  static runtime::Ref<runtime::Anon> sharedRecord(const std::function<runtime::Ref<runtime::Anon>()>& make);
  // A shared record with one text field changed, made once per change in a batch; null
  // outside a batch, for other kinds of value, or past a small number of changes.
  static runtime::Ref<runtime::Anon> sharedWith(const runtime::Ref<runtime::Anon>& base, std::string_view name,
                                                const runtime::Dynamic& value);

  // What an open batch has read so far.
  struct Readings;

 private:
  static Readings* open();
  // The frames of a prefix found once per sheet in the batch, added to the animations;
  // false when none were.
  static bool addFrames(Readings& batch, flixel::animation::FlxAnimationController& animations,
                        flixel::graphics::frames::FlxFramesCollection* sheet, const std::string& name,
                        const std::string& prefix, double frameRate, bool looped);
};

}  // namespace objects
