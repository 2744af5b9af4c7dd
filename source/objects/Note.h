#pragma once
// One chart note or one piece of its sustain trail. It works out each frame whether it
// can be hit, follows its receptor along the receptor's direction and, held, is cut at
// the receptor's centre. Every note of a lane draws through the lane's shared palette.
#include <string>

#include "flixel/FlxSprite.h"
#include "runtime/Anon.h"
#include "runtime/TypedArray.h"
#include "runtime/haxe/ds/StringMap.h"
#include "shaders/RGBPalette.h"
#include "shaders/RGBShaderReference.h"

namespace objects {

class StrumNote;

class Note : public flixel::FlxSprite {
  VORTA_CLASS(Note)
  using NoteList = runtime::TypedArray<runtime::Ref<Note>>;
  using PaletteList = runtime::TypedArray<runtime::Ref<shaders::RGBPalette>>;

  // creator: the object whose `songSpeed` stretches hold pieces (null: the play state).
  Note(double strumTime, int noteData, Note* prevNote = nullptr, bool sustainNote = false, bool inEditor = false,
       const runtime::Dynamic& createdFrom = runtime::Dynamic());
  ~Note() override;

  void update(double elapsed) override;
  void destroy() override;

  void defaultRGB();
  std::string set_noteType(const std::string& value);
  double set_multSpeed(double value);
  void resizeByRatio(double ratio);
  std::string set_texture(const std::string& value);
  void reloadNote(const std::string& texture = "", const std::string& postfix = "");
  void loadNoteAnims();
  void loadPixelNoteAnims();
  void followStrumNote(StrumNote* strum, double stepCrochet, double songSpeed = 1);
  void clipToStrumNote(StrumNote* strum);

  static runtime::Ref<shaders::RGBPalette> initializeGlobalRGBShader(int noteData);
  static std::string getNoteSkinPostfix();
  // The lane colours of the settings (missing elements count as 0); false when the
  // settings hold none for the lane.
  static bool laneColors(int lane, int out[3]);

  static runtime::Ref<PaletteList> globalRgbShaders;
  static constexpr int SUSTAIN_SIZE = 44;
  static double swagWidth;
  static runtime::Ref<runtime::ArrayBase> colArray;
  static std::string defaultNoteSkin;
  static runtime::Dynamic _lastValidChecked;

  // The previous note (itself for the first note of a chart).
  Note* previous() { return prevNote ? prevNote.get() : this; }
  std::string getNoteType() const { return noteType_.isNull() ? std::string() : noteType_.toString(); }
  double getMultSpeed() const { return multSpeed_; }
  const runtime::Dynamic& getTexture() const { return texture_; }
  // The lane's colour word ("purple", "blue", "green", "red").
  static std::string colorWord(int lane);

  // A chart makes a great many notes, few of which are ever asked for these: each is
  // made on first use. A value stored from outside, null included, stays as it is.
  const runtime::Ref<runtime::haxe::ds::StringMap>& getExtraData() { return extraData_.get(); }
  void setExtraData(runtime::Ref<runtime::haxe::ds::StringMap> map) { extraData_.set(std::move(map)); }
  const runtime::Ref<NoteList>& getTail() { return tail_.get(); }
  void setTail(runtime::Ref<NoteList> list) { tail_.set(std::move(list)); }
  // The splash settings; notes made in a batch share their starting record and copy it
  // on first use.
  const runtime::Ref<runtime::Anon>& getNoteSplashData();
  void setNoteSplashData(runtime::Ref<runtime::Anon> data);
  // The splash settings as they stand, to read without making the note's own copy.
  const runtime::Ref<runtime::Anon>& splashSettings() const { return splashShared_ ? splashShared_ : splashData_; }

  double strumTime = 0;
  bool mustPress = false;
  int noteData = 0;
  bool canBeHit = false;
  bool tooLate = false;
  bool wasGoodHit = false;
  bool ignoreNote = false;
  bool hitByOpponent = false;
  bool noteWasHit = false;
  runtime::Ref<Note> prevNote;
  runtime::Ref<Note> nextNote;
  bool spawned = false;
  runtime::Ref<Note> parent;
  bool blockHit = false;
  double sustainLength = 0;
  bool isSustainNote = false;
  std::string eventName;
  int eventLength = 0;
  std::string eventVal1;
  std::string eventVal2;
  runtime::Ref<shaders::RGBShaderReference> rgbShader;
  bool inEditor = false;
  std::string animSuffix;
  bool gfNote = false;
  double earlyHitMult = 1.0;
  double lateHitMult = 1.0;
  bool lowPriority = false;
  double offsetX = 0;
  double offsetY = 0;
  double offsetAngle = 0;
  double multAlpha = 1.0;
  bool copyX = true;
  bool copyY = true;
  bool copyAngle = true;
  bool copyAlpha = true;
  double hitHealth = 0.023;
  double missHealth = 0.0475;
  std::string rating = "unknown";
  double ratingMod = 0;
  bool ratingDisabled = false;
  bool noAnimation = false;
  bool noMissAnimation = false;
  bool hitCausesMiss = false;
  double distance = 2000;
  bool hitsoundDisabled = false;
  bool hitsoundChartEditor = true;
  std::string hitsound = "hitsound";
  double _lastNoteOffX = 0;
  double originalHeight = 6;
  double correctionOffset = 0;

  // Storage of the properties `noteType`, `multSpeed` and `texture`.
  runtime::Dynamic noteType_;
  double multSpeed_ = 1;
  runtime::Dynamic texture_;

 private:
  template <class T>
  struct OnFirstUse {
    const runtime::Ref<T>& get() {
      if (!made) set(runtime::make<T>());
      return value;
    }
    void set(runtime::Ref<T> v) {
      value = std::move(v);
      made = true;
    }
    runtime::Ref<T> value;
    bool made = false;
  };

  void playHoldAnimation(Note& piece, const char* suffix);
  // Writes one splash setting, keeping the shared starting record while it can.
  void setSplashField(std::string_view name, const runtime::Dynamic& value);
  // Unlinks the notes around this one so chains and trails free each other.
  void unlink();
  // The note-type setter of this note is running (a type file that writes "noteType"
  // re-enters it).
  int typeDepth_ = 0;
  OnFirstUse<runtime::haxe::ds::StringMap> extraData_;
  OnFirstUse<NoteList> tail_;
  runtime::Ref<runtime::Anon> splashData_;
  // The shared record this note's splash settings start from, until they are made.
  runtime::Ref<runtime::Anon> splashShared_;
};

}  // namespace objects
