#pragma once
// The chart editor's play-test: an overlay that plays the chart being edited from the
// editor's position, after a one-beat lead-in, with both sides' receptors and notes. The
// opponent's notes are hit by themselves; the player's are judged into hits and misses,
// with pop-ups, splashes and a score line. No characters, health, events or scripts.
// The music's end, Escape or the back action closes it.
#include <string>
#include <vector>

#include "backend/MusicBeatSubstate.h"
#include "backend/Rating.h"
#include "flixel/FlxSprite.h"
#include "flixel/group/FlxTypedGroup.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/text/FlxText.h"
#include "flixel/util/FlxTimer.h"
#include "objects/Note.h"
#include "objects/NoteSplash.h"
#include "objects/StrumNote.h"
#include "runtime/TypedArray.h"

namespace states::editors {

class EditorPlayState : public backend::MusicBeatSubstate {
  VORTA_CLASS(EditorPlayState)

  using NoteGroup = flixel::group::FlxTypedGroup<objects::Note>;
  using StrumGroup = flixel::group::FlxTypedGroup<objects::StrumNote>;
  using SplashGroup = flixel::group::FlxTypedGroup<objects::NoteSplash>;

  explicit EditorPlayState(double playbackRate = 1);
  ~EditorPlayState() override;

  void destroy() override;
  void update(double elapsed) override;
  void stepHit() override;
  void beatHit() override;
  void sectionHit() override;

  void generateStaticArrows(int player);
  void generateSong(const std::string& songName);
  void startSong();
  void resyncVocals();
  void finishSong();
  void endSong();

  void onKeyPress(int keyCode);
  void onKeyRelease(int keyCode);
  void keyPressed(int key);
  void keyReleased(int key);
  void keysCheck();
  void goodNoteHit(objects::Note* note);
  void opponentNoteHit(objects::Note* note);
  void noteMiss(objects::Note* daNote);
  void popUpScore(objects::Note* note);
  void cachePopUpScore();
  void spawnNoteSplashOnNote(objects::Note* note);
  void spawnNoteSplash(double x, double y, int data, objects::Note* note = nullptr);
  void RecalculateRating(bool badHit = false);
  void fullComboUpdate();
  void updateScore(bool miss = false);

  runtime::Ref<flixel::util::FlxTimer> finishTimer;
  double noteKillOffset = 350;
  double spawnTime = 2000;
  bool startingSong = true;
  double playbackRate = 1;
  runtime::Ref<flixel::sound::FlxSound> vocals;
  runtime::Ref<flixel::sound::FlxSound> inst;
  runtime::Ref<NoteGroup> notes;
  runtime::Ref<objects::Note::NoteList> unspawnNotes = runtime::make<objects::Note::NoteList>();
  runtime::Ref<backend::Rating::List> ratingsData;
  runtime::Ref<StrumGroup> strumLineNotes;
  runtime::Ref<StrumGroup> opponentStrums;
  runtime::Ref<StrumGroup> playerStrums;
  runtime::Ref<SplashGroup> grpNoteSplashes;
  int combo = 0;
  runtime::Ref<flixel::FlxSprite> lastRating;
  runtime::Ref<flixel::FlxSprite> lastCombo;
  runtime::Ref<runtime::TypedArray<runtime::Ref<flixel::FlxSprite>>> lastScore =
      runtime::make<runtime::TypedArray<runtime::Ref<flixel::FlxSprite>>>();
  runtime::Ref<runtime::TypedArray<std::string>> keysArray;
  int songHits = 0;
  int songMisses = 0;
  double songLength = 0;
  double songSpeed = 1;
  int totalPlayed = 0;
  double totalNotesHit = 0;
  double ratingPercent = 0;
  std::string ratingFC;
  bool showCombo = false;
  bool showComboNum = true;
  bool showRating = true;
  double startOffset = 0;
  double startPos = 0;
  double timerToStart = 0;
  runtime::Ref<flixel::text::FlxText> scoreTxt;
  runtime::Ref<flixel::text::FlxText> dataTxt;
  int lastStepHit = -1;
  int lastBeatHit = -1;

 private:
  void stopListening();
  // Starts the instrumental at the editor's position and ends the song with it.
  void playMusicFromStart();
  void releaseNotes();
  // Takes a note out of the shown ones for good.
  void removeNote(objects::Note* note);
  // Placement of a receptor or a note of a lane and side across the screen.
  static void placeAcross(flixel::FlxSprite& sprite, int lane, bool player, bool receptor);
  // A pop-up piece: its picture centred on the screen.
  static runtime::Ref<flixel::FlxSprite> popUpPiece(const std::string& image);
  void fadeOut(const runtime::Ref<flixel::FlxSprite>& sprite, double delay, std::function<void()> done = {});

  runtime::Dynamic keyDownListener_;
  runtime::Dynamic keyUpListener_;
  runtime::Dynamic ownComplete_;
  // Without an instrumental the frame clock times the song, up to the chart's end.
  bool frameClock_ = false;
  double chartEnd_ = 0;
  std::vector<int> heldKeys_;
  bool ended_ = false;
};

}  // namespace states::editors
