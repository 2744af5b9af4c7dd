/*
 * Loads the save, settings and layout, builds the title screen and runs its intro until accept
 * leads on to the next screen. The create step calls startIntro at once on a return visit and
 * after a second on the first; from then on both the beat handler and the frame update can end the
 * intro through skipIntro. Static flags carry what must outlive one title object, while
 * skippedIntro and transitioning belong to the current one and decide what an accept press does.
 * Every delayed step holds a counted reference to the screen, and the closing block exposes the
 * members to scripts by name.
 */
#include "states/TitleState.h"

#include <algorithm>

#include "backend/ClientPrefs.h"
#include "backend/Conductor.h"
#include "backend/CoolUtil.h"
#include "backend/Highscore.h"
#include "backend/Mods.h"
#include "backend/Paths.h"
#include "backend/Records.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "flixel/addons/transition/FlxTransitionableState.h"
#include "flixel/graphics/frames/FlxFramesCollection.h"
#include "flixel/input/gamepad/FlxGamepad.h"
#include "flixel/input/gamepad/FlxGamepadInputID.h"
#include "flixel/input/gamepad/FlxGamepadManager.h"
#include "flixel/input/keyboard/FlxKey.h"
#include "flixel/input/keyboard/FlxKeyboard.h"
#include "flixel/input/mouse/FlxMouse.h"
#include "flixel/math/FlxRandom.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "flixel/util/FlxSave.h"
#include "runtime/Anon.h"
#include "runtime/ClassBuilder.h"
#include "runtime/LenientJsonReader.h"
#include "runtime/Resettables.h"
#include "runtime/Trace.h"
#include "states/FlashingState.h"
#include "states/MainMenuState.h"
#include "states/MenuKit.h"
#include "states/OutdatedState.h"
#include "states/StoryMenuState.h"

namespace states {

using flixel::FlxG;
using runtime::Dynamic;
using runtime::Ref;
using Key = flixel::input::keyboard::FlxKey;
using Transitions = flixel::addons::transition::FlxTransitionableState;

namespace {

// The whole screen lit white as the title appears; with flashing lights off, none.
void whiteFlash(double seconds) {
  if (MenuKit::flashingLights()) FlxG::camera()->flash(static_cast<int>(0xFFFFFFFF), seconds);
}

Ref<TitleState::KeyList> keyList(std::vector<int> codes) {
  auto list = runtime::make<TitleState::KeyList>();
  list->items = std::move(codes);
  return list;
}

constexpr const char* kLayoutFile = "images/gfDanceTitle.json";

// The words a player may leave in the save, and the jingle each plays; the last one
// waits before showing the title.
struct Jingle {
  // Must be in capitals: skipIntro raises the saved word to upper case before comparing, so a
  // small letter here would never match.
  const char* word;
  const char* sound;
  // Chooses what ends the wait: a fixed timer when true, the end of the sound itself when false.
  bool delayed;
};
constexpr Jingle kJingles[] = {{"MURKLE", "jingleMurkle", false},
                               {"BOPKIN", "jingleBopkin", false},
                               {"REVEL", "jingleRevel", false},
                               {"GRIBBLE", "jingleGribble", true}};

// Reads whatever save is bound at that moment, so create may use it only after its bind call.
Dynamic saveValue(const char* key) { return backend::Records::get(FlxG::save->data, key); }

}  // namespace

// Becomes true at the end of startIntro, not in create, so a title that gave way to the
// flashing-lights warning still counts as not yet shown.
bool TitleState::initialized = false;
bool TitleState::closedState = false;
// Good for one use: skipIntro clears it whether or not the saved word matches a jingle.
bool TitleState::playJingle = false;
std::string TitleState::updateVersion;

// A fresh launch has not been through the title yet.
[[maybe_unused]] const bool kFreshLaunch = runtime::Resettables::add([] {
  TitleState::initialized = TitleState::closedState = TitleState::playJingle = false;
  TitleState::updateVersion.clear();
});
Ref<TitleState::KeyList> TitleState::muteKeys = keyList({Key::ZERO});
Ref<TitleState::KeyList> TitleState::volumeDownKeys = keyList({Key::NUMPADMINUS, Key::MINUS});
Ref<TitleState::KeyList> TitleState::volumeUpKeys = keyList({Key::NUMPADPLUS, Key::PLUS});

TitleState::TitleState() {
  // These literals are too large for int, and a braced list refuses such a narrowing without the
  // casts.
  titleTextColors->items = {static_cast<int>(0xFF33FFFF), static_cast<int>(0xFF3333CC)};
  titleTextAlphas->items = {1, 0.64};
}

Dynamic TitleState::readLayout() {
  std::optional<std::string> text = backend::Paths::getTextFromFile(kLayoutFile);
  if (!text) {
    runtime::trace(std::string("Title layout ") + kLayoutFile + " is missing; using the default layout");
    return Dynamic(runtime::make<runtime::Anon>());
  }
  try {
    Dynamic layout = runtime::LenientJsonReader::read(*text, kLayoutFile);
    // Valid JSON that isn't an object, such as [1, 2], passes the reader but fails here and falls
    // through to the empty object below. Callers therefore get an object on every path.
    if (layout.as<runtime::Anon>()) return layout;
    runtime::trace(std::string("Title layout ") + kLayoutFile + " is not an object; using the default layout");
  } catch (const std::exception& e) {
    runtime::trace(std::string("Title layout ") + kLayoutFile + " cannot be read (" + e.what() +
                   "); using the default layout");
  }
  return Dynamic(runtime::make<runtime::Anon>());
}

// Gives 0 for a missing key or a value that isn't a number, which is why the default layout puts
// the logo at (0, 0).
double TitleState::layoutNumber(const char* key) const {
  Dynamic v = backend::Records::get(titleJSON, key);
  return v.isNumber() ? v.toFloat() : 0;
}

std::vector<std::vector<std::string>> TitleState::getIntroTextShit() {
  std::vector<std::vector<std::string>> entries;
  // "one--two--three" becomes three parts; a line without the separator stays a single part.
  for (const std::string& line : backend::Mods::mergeAllTextsNamed("data/introText.txt", "assets/"))
    entries.push_back(backend::CoolUtil::split(line, "--"));
  return entries;
}

void TitleState::create() {
  backend::Paths::clearStoredMemory();
  backend::Paths::clearUnusedMemory();
  // The mods come before the lookups below, because both the intro lines and the layout file may
  // be supplied by a mod.
  backend::Mods::pushGlobalMods();
  backend::Mods::loadTopMod();
  // With a fixed timestep off, the elapsed time passed to update follows the real length of each
  // frame.
  FlxG::fixedTimestep = false;
  if (FlxG::game()) FlxG::game()->focusLostFramerate = 60;
  // Replaces the whole list, so keys that were held back from the system before are released
  // again.
  if (FlxG::keys) FlxG::keys->preventDefaultKeys->items = {Key::TAB};

  auto entries = getIntroTextShit();
  if (entries.empty()) {
    // Null, not an empty list, marks that there is no intro text; code reading curWacky has to
    // allow for that.
    curWacky.reset();
  } else {
    // The upper bound is included, hence the minus one: three entries give an index from 0 to 2.
    curWacky->items = entries[FlxG::random->intRange(0, static_cast<int>(entries.size()) - 1)];
  }

  MusicBeatState::create();

  FlxG::save->bind("bopkin", backend::CoolUtil::getSavePath());
  backend::ClientPrefs::loadPrefs();
  backend::Highscore::load();
  titleJSON = readLayout();

  if (!initialized) {
    // On only when the save says true: an edited "no" or 1 is no answer.
    const Dynamic fullscreen = saveValue("fullscreen");
    if (fullscreen.isBool() && fullscreen.asBool()) FlxG::setFullscreen(true);
    persistentUpdate = true;
    persistentDraw = true;
  }
  // A save without this map leaves the current completed weeks as they are.
  if (auto* weeks = saveValue("weekCompleted").as<runtime::haxe::ds::StringMap>())
    StoryMenuState::weekCompleted = Ref<runtime::haxe::ds::StringMap>(weeks);
  if (FlxG::mouse) FlxG::mouse->setVisible(false);

  // A key holding null counts as no answer, as a save without it does.
  if (saveValue("flashing").isNull() && !FlashingState::leftState) {
    Transitions::skipNextTransIn = true;
    Transitions::skipNextTransOut = true;
    MusicBeatState::switchState(runtime::make<FlashingState>());
    // Leaves before startIntro, so the logo, start text and groups stay null and initialized stays
    // false; update ignores accept in that state.
    return;
  }
  if (initialized) {
    startIntro();
  } else {
    // The timer's callback owns a reference, so the screen object still exists when it fires.
    // Until then an accept press does nothing, since initialized is still false.
    Ref<TitleState> self(this);
    MenuKit::after(1, [self] { self->startIntro(); });
  }
}

void TitleState::startIntro() {
  const int W = FlxG::width, H = FlxG::height;
  // Started silent because update takes the song position from the music: beats can arrive before
  // anything is heard, and the first one restarts the track with a fade. Music that is already
  // playing is left alone.
  if (!initialized && !FlxG::sound->music) FlxG::sound->playMusic(backend::Paths::music("freakyMenu"), 0);
  backend::Conductor::set_bpm(layoutNumber("bpm"));
  persistentUpdate = true;

  auto bg = runtime::make<flixel::FlxSprite>(0, 0);
  bg->antialiasing = backend::ClientPrefs::smoothing();
  const std::string bgKey = backend::Records::text(titleJSON, "backgroundSprite");
  if (!bgKey.empty() && bgKey != "none")
    bg->loadGraphic(backend::Paths::image(bgKey));
  else
    bg->makeGraphic(W, H, static_cast<int>(0xFF000000));
  // A height of 0 keeps the proportions: a picture 420 wide is scaled by 1280/420 in both
  // directions on a 1280-wide screen. The hitbox must then be updated before centring, which works
  // from the sprite's width and height.
  bg->setGraphicSize(W, 0);
  bg->updateHitbox();
  bg->screenCenter();
  add(bg.get());

  logoBl = runtime::make<flixel::FlxSprite>(layoutNumber("titlex"), layoutNumber("titley"));
  if (auto* frames = backend::Paths::getSparrowAtlas("logoBumpin").as<flixel::graphics::frames::FlxFramesCollection>())
    logoBl->setFrames(Ref<flixel::graphics::frames::FlxFramesCollection>(frames));
  logoBl->antialiasing = backend::ClientPrefs::smoothing();
  logoBl->animation->addByPrefix("bump", "logo bumpin", 24, false);
  logoBl->animation->play("bump");
  logoBl->scale->set(0.7, 0.7);
  logoBl->updateHitbox();
  add(logoBl.get());

  titleText = runtime::make<flixel::FlxSprite>(layoutNumber("startx"), layoutNumber("starty"));
  auto* startFrames =
      backend::Paths::getSparrowAtlas("murkleMenus/title/startTxt").as<flixel::graphics::frames::FlxFramesCollection>();
  if (startFrames) titleText->setFrames(Ref<flixel::graphics::frames::FlxFramesCollection>(startFrames));
  titleText->animation->addByPrefix("idle", "static", 24, true);
  // Only a sheet with "static" frames gives an idle animation.
  newTitle = titleText->animation->exists("idle");
  // A sheet without "static" frames has only "enter" to offer, so the flashing setting counts only
  // when newTitle is true.
  const bool pressFlashes = !newTitle || MenuKit::flashingLights();
  titleText->animation->addByPrefix("press", pressFlashes ? "enter" : "static", 24, false);
  titleText->animation->play("idle");
  titleText->scale->set(0.7, 0.7);
  titleText->updateHitbox();
  add(titleText.get());

  // Added after the background, logo and start text so that it draws over them. The black picture
  // goes in first, which puts later intro lines on top of it.
  credGroup = runtime::make<flixel::group::FlxGroup>();
  add(credGroup.get());
  // Not added to the screen: it only keeps track of the intro lines, while credGroup draws them.
  textGroup = runtime::make<flixel::group::FlxGroup>();
  blackScreen = MenuKit::solid(0, 0, W, H, static_cast<int>(0xFF000000));
  credGroup->add(blackScreen.get());

  credTextShit = runtime::make<objects::Alphabet>(0, 0, "", true);
  credTextShit->screenCenter();
  credTextShit->visible = false;

  ngSpr = MenuKit::picture("murkleMenus/title/introBadge", 0, H * 0.52);
  add(ngSpr.get());
  ngSpr->visible = false;
  ngSpr->setGraphicSize(static_cast<int>(ngSpr->getWidth() * 0.8));
  ngSpr->updateHitbox();
  // Centres on x alone, so the height set when the picture was made is kept.
  ngSpr->screenCenter(0x01);

  // Tested before it is set: a return visit drops the cover within this same call, while the first
  // visit sets the flag only now that everything update and skipIntro touch has been built.
  if (initialized)
    skipIntro();
  else
    initialized = true;
}

void TitleState::addTextLine(const std::string& text, int row, double offset) {
  auto line = runtime::make<objects::Alphabet>(0, 0, text, true);
  line->screenCenter(0x01);
  // Row 0 with offset 10 sits at 210 and row 1 at 270; row 2 without an offset sits at 320.
  line->y += 200 + 60.0 * row + offset;
  if (credGroup && textGroup) {
    credGroup->add(line.get());
    textGroup->add(line.get());
  }
}

// Rows start at 0 whatever is already shown; addMoreText is the one that continues below existing
// lines.
void TitleState::createCoolText(const std::vector<std::string>& texts, double offset) {
  for (size_t i = 0; i < texts.size(); ++i) addTextLine(texts[i], static_cast<int>(i), offset);
}

// The number of lines so far is the next free row, so after two lines the new one takes row 2.
void TitleState::addMoreText(const std::string& text, double offset) {
  if (credGroup && textGroup) addTextLine(text, textGroup->length(), offset);
}

void TitleState::deleteCoolText() {
  while (textGroup && textGroup->length() > 0) {
    // Holds the line while it leaves both groups. Passing true takes its slot out of the list as
    // well; otherwise the length would not shrink and the loop would not end.
    Ref<flixel::FlxBasic> first(textGroup->members->items[0].get());
    if (credGroup) credGroup->remove(first.get(), true);
    textGroup->remove(first.get(), true);
  }
}

void TitleState::fadeInMenuMusic() {
  // Starts the track from the beginning even if it is already playing, then the fade lifts it from
  // 0 to 0.7 over four seconds.
  FlxG::sound->playMusic(backend::Paths::music("freakyMenu"), 0);
  if (FlxG::sound->music) FlxG::sound->music->fadeIn(4, 0, 0.7);
}

// The badge was added to the screen separately from the group, so both have to go. The fields keep
// their objects, and the text helpers can still fill the groups afterwards.
void TitleState::removeCover() {
  remove(ngSpr.get());
  remove(credGroup.get());
}

void TitleState::beatHit() {
  MusicBeatState::beatHit();
  if (logoBl) logoBl->animation->play("bump", true);
  if (closedState) return;
  ++sickBeats;
  // Comparing for equality makes each step happen once. Beats go on counting after an early
  // accept, so the music still fades in on beat one, and the skip on beat two then finds nothing
  // left to do.
  if (sickBeats == 1) fadeInMenuMusic();
  if (sickBeats == 2) skipIntro();
}

void TitleState::skipIntro() {
  // Both a beat and an accept press can lead here, so a second call must not flash or remove
  // anything again.
  if (skippedIntro) return;
  if (!playJingle) {
    removeCover();
    whiteFlash(4);
    skippedIntro = true;
    return;
  }
  Dynamic saved = saveValue("vortaDevsEasterEgg");
  std::string word = saved.isNull() ? "" : saved.toString();
  // The unsigned char parameter matters because toupper is undefined for negative values.
  // "gRiBbLe" becomes "GRIBBLE" and matches.
  std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return std::toupper(c); });
  const Jingle* jingle = nullptr;
  for (const Jingle& j : kJingles)
    if (word == j.word) jingle = &j;
  if (!jingle) {
    removeCover();
    whiteFlash(2);
    skippedIntro = true;
    playJingle = false;
    fadeInMenuMusic();
    return;
  }
  // Set before any waiting starts, so accept can't leave the screen while the jingle plays, even
  // though skippedIntro turns true below.
  transitioning = true;
  Ref<TitleState> self(this);
  if (jingle->delayed) {
    MenuKit::sound(jingle->sound);
    // The cover stays up for the whole 3.2 seconds, and the menu music is neither stopped nor
    // restarted on this path.
    MenuKit::after(3.2, [self] {
      self->removeCover();
      whiteFlash(0.6);
      self->transitioning = false;
    });
  } else {
    removeCover();
    whiteFlash(3);
    auto done = [self] {
      self->fadeInMenuMusic();
      self->transitioning = false;
    };
    // If no sound could be started its end would never be reported, so the closing step runs
    // directly; otherwise transitioning would stay true and accept would be ignored for good.
    if (!FlxG::sound->play(backend::Paths::sound(jingle->sound), 1, false, nullptr, true, MenuKit::callback(done)))
      done();
  }
  playJingle = false;
  // Set already while a delayed jingle still shows the cover, so that the second beat can't take
  // it away early.
  skippedIntro = true;
}

void TitleState::update(double elapsed) {
  // Has to come before the base update at the end, so that it works with this frame's music
  // position.
  if (FlxG::sound->music) backend::Conductor::songPosition = FlxG::sound->music->getTime();
  bool pressedEnter = FlxG::keys->justPressed(Key::ENTER) || get_controls()->ACCEPT();
  if (auto* pad = FlxG::gamepads ? FlxG::gamepads->lastActive() : nullptr)
    pressedEnter = pressedEnter || pad->justPressed(flixel::input::gamepad::FlxGamepadInputID::START);

  if (newTitle) {
    // Limiting one frame to a second means a single subtraction is enough: 2 plus 1 gives 3, which
    // goes back to 1.
    titleTimer += std::clamp(elapsed, 0.0, 1.0);
    if (titleTimer > 2) titleTimer -= 2;
  }
  if (initialized) {
    if (!transitioning && skippedIntro && pressedEnter) {
      if (titleText) {
        titleText->animation->play("press");
        titleText->x -= 56;
        titleText->y -= 56;
      }
      MenuKit::sound("confirmMenu", 0.7);
      transitioning = true;
      Ref<TitleState> self(this);
      MenuKit::after(1, [self] {
        // Read when the second is over, not at the press, so a value set in between still decides
        // the destination.
        if (self->mustUpdate)
          MusicBeatState::switchState(runtime::make<OutdatedState>());
        else
          MusicBeatState::switchState(runtime::make<MainMenuState>());
        closedState = true;
      });
    }
    // Checked after the leaving branch, so the press that ends the intro can't also leave the
    // screen in the same frame.
    if (pressedEnter && !skippedIntro) skipIntro();
  }
  MusicBeatState::update(elapsed);
}

}  // namespace states

// Scripts look the class and its members up by these strings, so renaming a C++ member must leave
// its string as it is.
VORTA_REGISTER(states::TitleState, "states.TitleState", backend::MusicBeatState) {
  using runtime::Dynamic;
  using states::TitleState;
  b.ctor<>()
      .field("blackScreen", &TitleState::blackScreen)
      .field("credGroup", &TitleState::credGroup)
      .field("credTextShit", &TitleState::credTextShit)
      .field("textGroup", &TitleState::textGroup)
      .field("ngSpr", &TitleState::ngSpr)
      .field("titleTextColors", &TitleState::titleTextColors)
      .field("titleTextAlphas", &TitleState::titleTextAlphas)
      .field("curWacky", &TitleState::curWacky)
      .field("wackyImage", &TitleState::wackyImage)
      .field("mustUpdate", &TitleState::mustUpdate)
      .field("titleJSON", &TitleState::titleJSON)
      .field("logoBl", &TitleState::logoBl)
      .field("titleText", &TitleState::titleText)
      .field("transitioning", &TitleState::transitioning)
      .field("newTitle", &TitleState::newTitle)
      .field("titleTimer", &TitleState::titleTimer)
      .field("sickBeats", &TitleState::sickBeats)
      .field("skippedIntro", &TitleState::skippedIntro)
      .field("increaseVolume", &TitleState::increaseVolume)
      .method("create", [](TitleState& t) { t.create(); })
      .method("update", [](TitleState& t, double e) { t.update(e); })
      .method("beatHit", [](TitleState& t) { t.beatHit(); })
      .method("startIntro", &TitleState::startIntro)
      .method("skipIntro", &TitleState::skipIntro)
      .method("getIntroTextShit",
              [](TitleState& t) {
                // Nested vectors are rebuilt as script arrays on each call, so a script that
                // changes the result doesn't affect later calls.
                auto all = runtime::make<runtime::Array>();
                for (auto& parts : t.getIntroTextShit()) {
                  auto list = runtime::make<TitleState::TextList>();
                  list->items = parts;
                  all->items.push_back(Dynamic(list));
                }
                return Dynamic(all);
              })
      .method("createCoolText", &TitleState::createCoolText, runtime::arg("textArray"), runtime::arg("offset") = 0)
      .method("addMoreText", [](TitleState& t, std::string text, double offset) { t.addMoreText(text, offset); })
      .method("deleteCoolText", &TitleState::deleteCoolText)
      .staticField("initialized", &TitleState::initialized)
      .staticField("closedState", &TitleState::closedState)
      .staticField("playJingle", &TitleState::playJingle)
      .staticField("updateVersion", &TitleState::updateVersion)
      .staticField("muteKeys", &TitleState::muteKeys)
      .staticField("volumeDownKeys", &TitleState::volumeDownKeys)
      .staticField("volumeUpKeys", &TitleState::volumeUpKeys);
}
