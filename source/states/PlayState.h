#pragma once
// The screen on which one song is played: the chart turned into pending notes and an
// event queue, the countdown, the song clock driven by the music, the player's keys
// judged against the clock at the moment of each key event, hits, misses, score and
// rating, the built-in events, the camera, and the song's end or the player's death.
// Every moment is announced to the scripts through the hook dispatch.
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "backend/MusicBeatState.h"
#include "backend/Rating.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxObject.h"
#include "flixel/FlxSprite.h"
#include "flixel/addons/display/FlxRuntimeShader.h"
#include "flixel/group/FlxSpriteGroup.h"
#include "flixel/group/FlxTypedGroup.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/text/FlxText.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/util/FlxTimer.h"
#include "objects/Character.h"
#include "objects/HealthBar.h"
#include "objects/HealthIcon.h"
#include "objects/Note.h"
#include "objects/NoteSplash.h"
#include "objects/StrumNote.h"
#include "runtime/Function.h"
#include "runtime/TypedArray.h"
#include "runtime/haxe/ds/StringMap.h"
#include "states/play/EventNote.h"
#include "states/play/HookDispatch.h"
#include "states/play/PendingNotes.h"
#include "states/play/PopUpFades.h"
#include "states/play/PopUpPool.h"
#include "vortalua/DebugLuaText.h"

namespace states {

class PlayState : public backend::MusicBeatState {
  VORTA_CLASS(PlayState)
  // The units that hold the play state's work.
  friend class PlayCreation;
  friend class SongNotes;
  friend class Countdown;
  friend class SongFlow;
  friend class PlayInput;
  friend class NoteHits;
  friend class ScorePopUp;
  friend class PlayEvents;
  friend class PlayCamera;
  friend class PlayFrame;
  friend class PlayDialogue;

  using NoteGroup = flixel::group::FlxTypedGroup<objects::Note>;
  using StrumGroup = flixel::group::FlxTypedGroup<objects::StrumNote>;
  using SplashGroup = flixel::group::FlxTypedGroup<objects::NoteSplash>;
  using NoteQueue = PendingNotes;
  using EventQueue = runtime::FrontQueue<runtime::Ref<EventNote>>;
  using Map = runtime::haxe::ds::StringMap;
  using StringList = runtime::TypedArray<std::string>;
  using IntList = runtime::TypedArray<int>;
  using BoolList = runtime::TypedArray<bool>;
  using SpriteList = runtime::TypedArray<runtime::Ref<flixel::FlxSprite>>;

  PlayState();
  ~PlayState() override;

  void create() override;
  void update(double elapsed) override;
  void destroy() override;
  void openSubState(flixel::FlxSubState* subState) override;
  void closeSubState() override;
  void onFocus() override;
  void onFocusLost() override;
  void stepHit() override;
  void beatHit() override;
  void sectionHit() override;

  // Song, notes and events.
  void generateSong(const std::string& name = "");
  void makeEvent(const runtime::Dynamic& entry, int index);
  void eventPushed(EventNote* event);
  void eventPushedUnique(EventNote* event);
  double eventEarlyTrigger(EventNote* event);
  void checkEventNote();
  void triggerEvent(const std::string& name, const std::string& value1, const std::string& value2, double strumTime);
  void KillNotes();
  void clearNotesBefore(double time);
  void generateStaticArrows(int player);
  void strumPlayAnim(bool opponent, int lane, double time);

  // Countdown, start and end.
  bool startCountdown();
  void countdownTick(int counter, int loopsLeft);
  runtime::Ref<flixel::FlxSprite> createCountdownSprite(const std::string& image, bool antialias);
  void cacheCountdown();
  void cachePopUpScore();
  void startSong();
  void startAndEnd();
  void startVideo(const std::string& name);
  void startDialogue(const runtime::Dynamic& dialogueFile, const runtime::Dynamic& song = {});
  void startNextDialogue();
  void skipDialogue();
  void setSongTime(double time);
  void resyncVocals();
  void finishSong(bool ignoreNoteOffset = false);
  bool endSong();
  bool doDeathCheck(bool skipHealthCheck = false);
  void startCharacterPos(objects::Character* character, bool gfCheck = false);
  void addCharacterToList(const std::string& name, int type);
  void addBehindGF(flixel::FlxBasic* obj);
  void addBehindBF(flixel::FlxBasic* obj);
  void addBehindDad(flixel::FlxBasic* obj);
  void openPauseMenu();
  void openChartEditor();
  void openCharacterEditor();
  void resetRPC(bool showTime = false);

  // Input and judgement.
  void onKeyPress(int keyCode, double timestamp);
  void onKeyRelease(int keyCode);
  void keyPressed(int lane);
  void keyReleased(int lane);
  void keysCheck();
  void goodNoteHit(objects::Note* note);
  void opponentNoteHit(objects::Note* note);
  void noteMiss(objects::Note* note);
  void noteMissPress(int direction = 1);
  void noteMissCommon(int direction, objects::Note* note = nullptr);
  void popUpScore(objects::Note* note);
  void spawnNoteSplashOnNote(objects::Note* note);
  void spawnNoteSplash(double x, double y, int lane, objects::Note* note = nullptr);
  void updateScore(bool miss = false);
  void RecalculateRating(bool badHit = false);
  void fullComboUpdate();
  void reloadHealthBarColors();

  // Camera.
  void moveCameraSection(const runtime::Dynamic& section = {});
  void moveCamera(bool isDad);
  void tweenCamIn();

  // Scripts and the debug list.
  runtime::Dynamic callOnScripts(const std::string& hook, const runtime::Ref<runtime::ArrayBase>& args = {},
                                 bool ignoreStops = false, const std::vector<std::string>& exclusions = {},
                                 const runtime::Ref<runtime::ArrayBase>& excludeValues = {});
  runtime::Dynamic callOnLuas(const std::string& hook, const runtime::Ref<runtime::ArrayBase>& args = {},
                              bool ignoreStops = false, const std::vector<std::string>& exclusions = {},
                              const runtime::Ref<runtime::ArrayBase>& excludeValues = {});
  runtime::Dynamic callOnHScript(const std::string& hook, const runtime::Ref<runtime::ArrayBase>& args = {},
                                 bool ignoreStops = false, const std::vector<std::string>& exclusions = {},
                                 const runtime::Ref<runtime::ArrayBase>& excludeValues = {});
  void setOnScripts(const std::string& name, const runtime::Dynamic& value,
                    const std::vector<std::string>& exclusions = {});
  void setOnLuas(const std::string& name, const runtime::Dynamic& value,
                 const std::vector<std::string>& exclusions = {});
  void setOnHScript(const std::string& name, const runtime::Dynamic& value,
                    const std::vector<std::string>& exclusions = {});
  // A line on the debug list, traced too; a script's own line (debugPrint, a line its
  // debug mode asked for) is traced within the script's output allowance.
  void addTextToDebug(const std::string& text, int color, bool scriptsOwn = false);
  runtime::Dynamic getLuaObject(const std::string& tag, bool text = true);
  // Script files, found in the mod folders, then under "assets/" (PlayStateScripts.cpp).
  bool startLuasNamed(const std::string& luaFile);
  bool startHScriptsNamed(const std::string& scriptFile);
  void startCharacterScripts(const std::string& name);
  void initHScript(const std::string& file);
  // Scripts of both kinds that may run at once: a script that starts itself again from
  // its own onCreate would otherwise start thousands.
  static int maxScripts;
  // Whether one more script may start; if not, says so for the file.
  bool roomForScript(const std::string& file) const;
  // The scripts of the note types and events the chart uses.
  void startChartScripts();
  // Every ".lua" and ".hx" file of the script folders of a sub-folder ("scripts/").
  void startScriptFolders(const std::string& sub);
  // Stops every Lua script, calling "onDestroy" first.
  void stopLuas();
  // Loads a run-time shader's sources from the mod folders into runtimeShaders.
  bool initLuaShader(const std::string& name, int glslVersion = 120);
  // A new run-time shader from the cached or found sources of name; one without sources
  // when shaders are off or no file of that name exists.
  runtime::Ref<flixel::addons::display::FlxRuntimeShader> createRuntimeShader(const std::string& name);

  // Property setters.
  double set_songSpeed(double value);
  double set_playbackRate(double value);
  double getSongSpeed() const { return songSpeed; }
  double getPlaybackRate() const { return playbackRate; }

  static bool get_isPixelStage() { return stageUI == "pixel"; }
  static int sortByTime(double a, double b) { return a < b ? -1 : a > b ? 1 : 0; }
  static int sortHitNotes(const objects::Note* a, const objects::Note* b);
  static int getKeyFromEvent(const std::vector<std::string>& actions, int key);
  static void cancelMusicFadeTween();

  // Statics.
  static int STRUM_X;
  static int STRUM_X_MIDDLESCROLL;
  static runtime::Ref<runtime::ArrayBase> ratingStuff;
  static std::string curStage;
  static std::string stageUI;
  static runtime::Dynamic SONG;
  static bool isStoryMode;
  static int storyWeek;
  static runtime::Ref<StringList> storyPlaylist;
  static int storyDifficulty;
  static runtime::Ref<flixel::FlxObject> prevCamFollow;
  static bool changedDifficulty;
  static bool chartingMode;
  static int campaignScore;
  static int campaignMisses;
  static bool seenCutscene;
  static int deathCounter;
  static double daPixelZoom;
  static PlayState* instance;
  static double startOnTime;

  // Instance fields (defaults of a new play state).
  bool isCameraOnForcedPos = false;
  runtime::Ref<Map> boyfriendMap = runtime::make<Map>();
  runtime::Ref<Map> dadMap = runtime::make<Map>();
  runtime::Ref<Map> gfMap = runtime::make<Map>();
  runtime::Ref<Map> variables = runtime::make<Map>();
  runtime::Ref<runtime::Array> hscriptArray = runtime::make<runtime::Array>();
  runtime::Ref<Map> modchartTweens = runtime::make<Map>();
  runtime::Ref<Map> modchartSprites = runtime::make<Map>();
  runtime::Ref<Map> modchartTimers = runtime::make<Map>();
  runtime::Ref<Map> modchartSounds = runtime::make<Map>();
  runtime::Ref<Map> modchartTexts = runtime::make<Map>();
  runtime::Ref<Map> modchartSaves = runtime::make<Map>();
  double BF_X = 770, BF_Y = 100, DAD_X = 100, DAD_Y = 100, GF_X = 400, GF_Y = 130;
  runtime::Ref<flixel::tweens::FlxTween> songSpeedTween;
  double songSpeed = 1;
  std::string songSpeedType = "multiplicative";
  double noteKillOffset = 350;
  double playbackRate = 1;
  runtime::Ref<flixel::group::FlxSpriteGroup> boyfriendGroup, dadGroup, gfGroup;
  double spawnTime = 2000;
  runtime::Ref<flixel::sound::FlxSound> vocals, inst;
  runtime::Ref<objects::Character> dad, gf, boyfriend;
  runtime::Ref<NoteGroup> notes;
  runtime::Ref<NoteQueue> unspawnNotes = runtime::make<NoteQueue>();
  runtime::Ref<EventQueue> eventNotes = runtime::make<EventQueue>();
  runtime::Ref<flixel::FlxObject> camFollow;
  runtime::Ref<StrumGroup> strumLineNotes, opponentStrums, playerStrums;
  runtime::Ref<SplashGroup> grpNoteSplashes;
  bool camZooming = false;
  double camZoomingMult = 1, camZoomingDecay = 1;
  std::string curSong;
  int gfSpeed = 1;
  double health = 1;
  int combo = 0;
  runtime::Ref<objects::HealthBar> healthBar, timeBar;
  double songPercent = 0;
  runtime::Ref<backend::Rating::List> ratingsData;
  runtime::Dynamic fullComboFunction;
  bool generatedMusic = false, endingSong = false, startingSong = false, updateTime = true;
  double healthGain = 1, healthLoss = 1;
  bool instakillOnMiss = false, cpuControlled = false, practiceMode = false;
  double botplaySine = 0;
  runtime::Ref<flixel::text::FlxText> botplayTxt;
  runtime::Ref<objects::HealthIcon> iconP1, iconP2;
  runtime::Ref<flixel::FlxCamera> camHUD, camGame, camOther;
  double cameraSpeed = 1;
  int songScore = 0, songHits = 0, songMisses = 0;
  runtime::Ref<flixel::text::FlxText> scoreTxt, timeTxt;
  runtime::Ref<flixel::tweens::FlxTween> scoreTxtTween;
  double defaultCamZoom = 1.05;
  runtime::Ref<StringList> singAnimations;
  bool inCutscene = false, skipCountdown = false;
  double songLength = 0;
  runtime::Ref<runtime::ArrayBase> boyfriendCameraOffset, opponentCameraOffset, girlfriendCameraOffset;
  runtime::Dynamic storyDifficultyText = runtime::Dynamic("");
  std::string detailsText, detailsPausedText;
  runtime::Ref<IntList> keysPressed = runtime::make<IntList>();
  double boyfriendIdleTime = 0;
  bool boyfriendIdled = false;
  runtime::Ref<runtime::Array> luaArray = runtime::make<runtime::Array>();
  runtime::Ref<flixel::group::FlxTypedGroup<vortalua::DebugLuaText>> luaDebugGroup;
  std::string introSoundsSuffix;
  runtime::Ref<StringList> keysArray;
  runtime::Ref<Map> precacheList = runtime::make<Map>();
  std::string songName;
  runtime::Dynamic startCallback, endCallback;
  bool useMurklePause = true;
  int dialogueCount = 0;
  runtime::Dynamic vortaDialogue;
  runtime::Ref<flixel::util::FlxTimer> startTimer, finishTimer;
  runtime::Ref<flixel::FlxSprite> countdownReady, countdownSet, countdownGo;
  int debugNum = 0;
  runtime::Ref<StringList> noteTypes = runtime::make<StringList>();
  runtime::Ref<StringList> eventsPushed = runtime::make<StringList>();
  bool skipArrowStartTween = false;
  bool paused = false, canReset = true, startedCountdown = false, canPause = true;
  bool isDead = false;
  runtime::Ref<flixel::tweens::FlxTween> cameraTwn;
  bool transitioning = false;
  int totalPlayed = 0;
  double totalNotesHit = 0;
  bool showCombo = false, showComboNum = true, showRating = true;
  runtime::Ref<flixel::FlxSprite> lastRating, lastCombo;
  runtime::Ref<SpriteList> lastScore = runtime::make<SpriteList>();
  runtime::Ref<BoolList> strumsBlocked = runtime::make<BoolList>();
  int lastStepHit = -1, lastBeatHit = -1;
  std::string ratingName = "?";
  double ratingPercent = 0;
  runtime::Dynamic ratingFC;
  runtime::Ref<Map> runtimeShaders = runtime::make<Map>();

  // A tween or timer the state started, cancelled at its tear-down unless finished; how
  // many of them it still holds.
  void trackTween(const runtime::Ref<flixel::tweens::FlxTween>& tween);
  void trackTimer(const runtime::Ref<flixel::util::FlxTimer>& timer);
  size_t trackedTimed() const;
  // Calls a call-back member (startCallback, endCallback...); one that is not a function
  // is a trace line.
  void runCallback(const runtime::Dynamic& fn, const char* what);

  // Set when the instrumental could not be loaded, or once a damaged one that stops
  // early has run out: the song then runs on the frame clock alone, ending once the
  // clock passes the chart's last note.
  bool silentInstrumental = false;
  // The instrumental's file is damaged and ends before the sound does: the chart, not
  // the music's early stop, says where the song ends.
  bool instCutShort = false;
  // The instrumental has played to its end: nothing plays it again (that would start it
  // over from 0) and the song clock runs on from the end.
  bool musicEnded = false;
  // The time of the chart's last note or event, kept as they are made, so the song's
  // start never walks a long queue to find it.
  double chartLastTime = 0;
  // Every note the chart made. Notes link to their neighbours both ways, so tear-down
  // destroys each one, even those a script's swapped queue no longer holds.
  std::vector<runtime::Ref<objects::Note>> chartNotes;
  // The judgement and combo pictures by key, looked up once a song.
  std::unordered_map<std::string, runtime::Dynamic> popUpGraphics;
  // The finished pop-ups' sprites, for the next hits' pop-ups.
  PopUpPool popUpPool;
  // The fades of the pop-ups made while no script runs, none of them a tween of its own.
  runtime::Ref<PopUpFades> popUpFades;
  // The camera list the pop-ups draw to, [camHUD], one for them all: thousands of pop-ups
  // in flight each reading a list of its own far apart in memory cost a frame much.
  runtime::Ref<runtime::ArrayBase> popUpCameras;

 private:
  // Every tween, timer and sound this state started, so tear-down cancels them before
  // the objects their call-backs touch are gone.
  void forgetTimed();

  std::vector<runtime::Ref<flixel::tweens::FlxTween>> tweens_;
  std::vector<runtime::Ref<flixel::util::FlxTimer>> timers_;
  size_t tweenSweepAt_ = 8, timerSweepAt_ = 8;
  runtime::Dynamic keyDownListener_, keyUpListener_;
  std::vector<int> heldKeys_;
  // The song position and backend clock at the last update: key events are judged at
  // the song position of their own timestamp.
  double frameClock_ = 0;
  double framePosition_ = 0;
  bool frameReference_ = false;
};

}  // namespace states
