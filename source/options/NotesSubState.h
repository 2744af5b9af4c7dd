#pragma once
// The note colour editor. Every lane is drawn by the palette shader with three
// replacement colours (the note parts); the settings keep one set of them for the
// normal skin and one for the pixel skin. The editor shows one set at a time, writes
// every change into the settings' own arrays and the lane palettes at once, and never
// saves (the options hub does, after it closes). Colours are picked on a wheel and a
// brightness bar, from a swatch picture, typed as hex digits or pasted.
#include <map>
#include <optional>
#include <string>

#include "backend/MusicBeatSubstate.h"
#include "flixel/FlxSprite.h"
#include "flixel/group/FlxTypedGroup.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/text/FlxText.h"
#include "objects/Alphabet.h"
#include "objects/Note.h"
#include "objects/StrumNote.h"
#include "runtime/haxe/ds/IntMap.h"
#include "shaders/RGBPalette.h"

namespace options {

class NotesSubState : public backend::MusicBeatSubstate {
  VORTA_CLASS(NotesSubState)

  NotesSubState();

  void update(double elapsed) override;

  void spawnNotes();
  void updateNotes(bool instant = false);
  void updateColors(std::optional<int> specific = {});
  void changeSelectionMode(int change = 0);
  void changeSelectionNote(int change = 0);
  int getShaderColor() const;
  void setShaderColor(int color);
  shaders::RGBPalette* getShader() const;
  runtime::Ref<objects::Alphabet> makeColorAlphabet(double x = 0, double y = 0);
  void centerHexTypeLine();
  void updateTip();

  // The mouse, or in controller mode the pointer a gamepad steers.
  double pointerX() const;
  double pointerY() const;
  runtime::Ref<flixel::math::FlxPoint> pointerFlxPoint() const;
  bool pointerOverlaps(flixel::FlxBasic* object) const;

  bool onModeColumn = true;
  int curSelectedMode = 0;
  int curSelectedNote = 0;
  bool onPixel = false;
  runtime::Ref<runtime::ArrayBase> dataArray;
  runtime::Ref<flixel::FlxSprite> hexTypeLine;
  int hexTypeNum = -1;
  double hexTypeVisibleTimer = 0;
  runtime::Ref<flixel::FlxSprite> copyButton;
  runtime::Ref<flixel::FlxSprite> pasteButton;
  runtime::Ref<flixel::FlxSprite> colorGradient;
  runtime::Ref<flixel::FlxSprite> colorGradientSelector;
  runtime::Ref<flixel::FlxSprite> colorPalette;
  runtime::Ref<flixel::FlxSprite> colorWheel;
  runtime::Ref<flixel::FlxSprite> colorWheelSelector;
  runtime::Ref<objects::Alphabet> alphabetR;
  runtime::Ref<objects::Alphabet> alphabetG;
  runtime::Ref<objects::Alphabet> alphabetB;
  runtime::Ref<objects::Alphabet> alphabetHex;
  runtime::Ref<flixel::FlxSprite> modeBG;
  runtime::Ref<flixel::FlxSprite> notesBG;
  runtime::Ref<flixel::FlxSprite> controllerPointer;
  bool _lastControllerMode = false;
  runtime::Ref<flixel::text::FlxText> tipTxt;
  int _storedColor = 0;
  bool changingNote = false;
  runtime::Ref<flixel::FlxSprite> holdingOnObj;
  runtime::Ref<runtime::haxe::ds::IntMap> allowedTypeKeys;
  runtime::Ref<flixel::FlxSprite> skinNote;
  runtime::Ref<flixel::group::FlxTypedGroup<flixel::FlxSprite>> modeNotes =
      runtime::make<flixel::group::FlxTypedGroup<flixel::FlxSprite>>();
  runtime::Ref<flixel::group::FlxTypedGroup<objects::StrumNote>> myNotes =
      runtime::make<flixel::group::FlxTypedGroup<objects::StrumNote>>();
  runtime::Ref<objects::Note> bigNote;

 private:
  // One frame's pointer facts.
  struct Frame {
    bool switched = false;  // controller mode began this frame
    double stickX = 0, stickY = 0;
    bool moved = false;
    bool accept = false;
    bool click = false;
  };
  void readDevice(Frame& frame, double elapsed);
  void keys(Frame& frame, double elapsed);
  void typeDigit(double elapsed);
  void buttons(const Frame& frame);
  void clickAt();
  // Returns false when a release ended the drag (the frame ends there).
  bool drag(const Frame& frame);
  void resetColors();
  void switchSet();
  // The six hex digits of the selected colour, red, green, blue.
  std::string hexText() const;
  void setChannel(int part, int color);
};

}  // namespace options
