/*
 * Drives the credits screen with simulated key taps and stepped frames, then reads its public
 * fields back to check card order, slides, arrows, the flash and the opened link. The fixture
 * replaces the global link opener with one that appends to `opened`, so a test can see which link
 * was asked for without a browser. Some tests also replace the static contributor list before
 * `start`, and teardown puts both globals back. Expected texts are mostly read from the list
 * itself, but the count of 14 and the last index 13 are written out.
 */
#include "states/MurkleCreditsState.h"

#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "backend/ClientPrefs.h"
#include "backend/CoolUtil.h"
#include "backend/Records.h"
#include "runtime/Registry.h"
#include "tests/support/MenuGame.h"

namespace {

using states::MurkleCreditsState;

class Credits : public states::testing::MenuGame {
 protected:
  void SetUp() override {
    MenuGame::SetUp();
    answeredFlashing();
    // Kept before the swap, both for TearDown and for the browser test, which needs the real
    // opener again. The replacement captures this fixture, so it must not stay installed after the
    // test.
    saved_ = backend::CoolUtil::openLink;
    backend::CoolUtil::openLink = [this](const std::string& link) { opened.push_back(link); };
  }
  void TearDown() override {
    // The list is static and outlives the screen, so one written by a script would otherwise still
    // be there for the next test.
    MurkleCreditsState::creditsPoop = shipped_;
    backend::CoolUtil::openLink = saved_;
    MenuGame::TearDown();
  }
  MurkleCreditsState* credits() { return screen<MurkleCreditsState>(); }
  // The list as a script writes it: plain lists of plain values, set by name.
  static void scriptWrites(std::vector<std::vector<std::string>> rows) {
    auto list = runtime::make<runtime::Array>();
    for (const auto& row : rows) {
      auto entry = runtime::make<runtime::Array>();
      for (const auto& text : row) entry->push(runtime::Dynamic(text));
      list->push(runtime::Dynamic(entry.get()));
    }
    const auto* cls = runtime::Registry::instance().findClass("states.MurkleCreditsState");
    cls->findStatic("creditsPoop")->set(nullptr, runtime::Dynamic(list.get()));
  }
  // Counts on the card's build order, where member 3 is the name. The reference cast throws if
  // another kind of sprite sits there, so a changed order fails the test.
  static std::string nameOn(flixel::group::FlxSpriteGroup& card) {
    return dynamic_cast<flixel::text::FlxText&>(*card.member(3)).getText();
  }
  static std::string entry(int index, int element) {
    return backend::Records::strings(MurkleCreditsState::creditsPoop->at(index)).at(element);
  }
  const std::function<void(const std::string&)>& saved() const { return saved_; }
  std::vector<std::string> opened;

 private:
  std::function<void(const std::string&)> saved_;
  // Taken when the fixture is constructed, before a test body can put another list in its place.
  runtime::Ref<runtime::ArrayBase> shipped_ = MurkleCreditsState::creditsPoop;
};

TEST_F(Credits, CardsSlideInOrderAndStopAtBothEnds) {
  start(runtime::make<MurkleCreditsState>());
  seconds(1);  // the screen stands still under the incoming wipe
  auto* s = credits();
  EXPECT_EQ(s->listLength, 14);
  EXPECT_EQ(s->downArrow->getAlpha(), 0);
  tap(SDLK_DOWN);  // first card: nothing
  EXPECT_EQ(s->selectInt, 0);
  tap(SDLK_UP);
  EXPECT_EQ(s->selectInt, 1);
  // The card on screen is in neither list, hence the extra one: after a single move that is 1 + 12
  // + 1 = 14.
  EXPECT_EQ(s->tops->length() + s->bottoms->length() + 1, 14);
  // Only 12 moves are left from card 1, so the last 8 taps meet an empty `bottoms` and must change
  // nothing.
  for (int i = 0; i < 20; ++i) tap(SDLK_UP);
  EXPECT_EQ(s->selectInt, 13);
  EXPECT_TRUE(s->bottoms->items.empty());
  seconds(1.2);
  EXPECT_EQ(s->selected->y, 0);
  EXPECT_EQ(s->upArrow->getAlpha(), 0);
  for (auto& card : s->tops->items) EXPECT_EQ(card->y, -720);  // none left half-way
}

TEST_F(Credits, AcceptOpensTheLinkAfterTheFlash) {
  start(runtime::make<MurkleCreditsState>());
  seconds(1);  // the screen stands still under the incoming wipe
  tap(SDLK_UP);
  tap(SDLK_RETURN);
  EXPECT_FALSE(credits()->controlsEnabled);
  tap(SDLK_ESCAPE);  // not read during the wait
  seconds(1.2);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], entry(1, 4));
  EXPECT_TRUE(credits()->controlsEnabled);
  EXPECT_EQ(screenName(), "states.MurkleCreditsState");
  tap(SDLK_ESCAPE);
  seconds(1);
  EXPECT_EQ(screenName(), "states.MainMenuState");
}

TEST_F(Credits, TheBarFlashesOnlyWhenFlashingLightsAreAllowed) {
  for (bool flashing : {true, false}) {
    backend::ClientPrefs::data->flashing = flashing;
    opened.clear();
    start(runtime::make<MurkleCreditsState>());
    seconds(1);
    auto* bar = credits()->selected->member(1);
    tap(SDLK_RETURN);
    bool shown = false;
    // Looks at every frame, because a flickering bar is hidden part of the time and a single look
    // could miss it. The link must open in both passes, with or without the flash.
    for (int frame = 0; frame < 60; ++frame) {
      step();
      shown = shown || bar->visible;
    }
    EXPECT_EQ(shown, flashing) << flashing;
    seconds(0.2);
    EXPECT_FALSE(bar->visible) << flashing;
    EXPECT_EQ(opened.size(), 1u) << flashing;
    game->destroy();
    game.reset();
  }
}

TEST_F(Credits, UpAndDownInOneFrameGoThereAndBack) {
  start(runtime::make<MurkleCreditsState>());
  seconds(1);
  auto* s = credits();
  auto bothKeys = [this] {
    keyDown(SDLK_UP);
    keyDown(SDLK_DOWN);
    step();
    keyUp(SDLK_UP);
    keyUp(SDLK_DOWN);
  };
  runtime::Ref<flixel::group::FlxSpriteGroup> first = s->selected;
  // Up is taken first: card 0 leaves, card 1 comes in, then down brings card 0 back, so selectInt
  // goes 0, 1, 0. Were down read first, it would find nothing above and the pair would end on card
  // 1.
  bothKeys();
  EXPECT_EQ(s->selectInt, 0);
  EXPECT_EQ(s->selected, first);
  EXPECT_TRUE(s->tops->items.empty());
  EXPECT_EQ(s->bottoms->length(), 13);
  // Both arrows were bumped and are on their way back.
  EXPECT_LT(s->upArrow->y, 0);
  EXPECT_GT(s->downArrow->y, 0);
  seconds(1);
  for (int i = 0; i < 13; ++i) tap(SDLK_UP);
  seconds(1);
  ASSERT_EQ(s->selectInt, 13);
  // Up finds `bottoms` empty and leaves its arrow alone, then down goes from 13 to 12. The
  // opposite order would end on 13 again.
  bothKeys();
  // On the last card only the move back happens.
  EXPECT_EQ(s->selectInt, 12);
  EXPECT_EQ(s->upArrow->y, 0);
  EXPECT_GT(s->downArrow->y, 0);
}

TEST_F(Credits, TheBrowserGetsTheAddressAsOneArgumentNeverAShell) {
  // A stand-in browser opener that writes down each argument it was given.
  const auto bin = folder_ / "bin";
  std::filesystem::create_directories(bin);
  const auto record = folder_ / "args.txt";
  // The temporary stream closes at the end of this statement, so the script is complete on disk
  // before it is run. One line per argument makes a split address show up as several lines.
  std::ofstream(bin / "xdg-open") << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << record.string()
                                  << "'; done\n";
  std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  // Put in front of the old search path so that this opener is found before an installed one.
  setenv("PATH", (bin.string() + ":" + path).c_str(), 1);
  backend::CoolUtil::openLink = saved();
  // A shell would split this at the space and end the command at the semicolon. It also has no
  // scheme, which is why the expected argument starts with one.
  backend::CoolUtil::browserLoad("murklefest.example.org/a b;touch pwned");
  setenv("PATH", path.c_str(), 1);
  std::ifstream in(record);
  std::vector<std::string> args;
  for (std::string line; std::getline(in, line);) args.push_back(line);
  EXPECT_EQ(args, (std::vector<std::string>{"http://murklefest.example.org/a b;touch pwned"}));
  EXPECT_FALSE(std::filesystem::exists(folder_ / "pwned"));
}

TEST_F(Credits, CardsAreBuiltFromTheLastEntryWithTheFirstOnTop) {
  start(runtime::make<MurkleCreditsState>());
  auto* s = credits();
  EXPECT_EQ(nameOn(*s->selected), entry(0, 1));
  // `move` takes the last card of a list, so the next card to come in sits at the back and the
  // final contributor at the front.
  EXPECT_EQ(nameOn(*s->bottoms->items.back()), entry(1, 1));
  EXPECT_EQ(nameOn(*s->bottoms->items.front()), entry(13, 1));
  EXPECT_EQ(s->bottoms->items.back()->y, 720);
  // The first card was added last, so it is drawn above every other card.
  const auto& members = s->members->items;
  const auto at = [&](flixel::FlxBasic* b) { return std::find(members.begin(), members.end(), b) - members.begin(); };
  for (auto& card : s->bottoms->items) EXPECT_LT(at(card.get()), at(s->selected.get()));
  // Bar, hidden highlighted bar, portrait, then name, role and description.
  auto& card = *s->selected;
  ASSERT_EQ(card.length(), 6);
  EXPECT_FALSE(card.member(1)->visible);
  EXPECT_NE(card.member(2)->getGraphic()->key.find("ports/" + entry(0, 0)), std::string::npos);
  struct Text {
    int member;
    double x, y;
    int size;
    uint32_t color;
  };
  for (const Text& t :
       {Text{3, 830, 180, 50, 0xFF00FFBB}, Text{4, 588, 235, 50, 0xFFFFFFFF}, Text{5, 588, 303, 28, 0xFFFFFFFF}}) {
    auto& text = dynamic_cast<flixel::text::FlxText&>(*card.member(t.member));
    EXPECT_EQ(text.x, t.x) << t.member;
    EXPECT_EQ(text.y, t.y) << t.member;
    // Each text field reaches from its x to the right screen edge: 1280 - 830 = 450 for the name,
    // 1280 - 588 = 692 for the other two, and the text is centred within that.
    EXPECT_EQ(text.getFieldWidth(), 1280 - t.x) << t.member;
    EXPECT_EQ(text.getAlignment(), "center") << t.member;
    EXPECT_EQ(text.getFontSize(), t.size) << t.member;
    EXPECT_EQ(static_cast<uint32_t>(text.getColor()) & 0xFFFFFF, t.color & 0xFFFFFF) << t.member;
    // Members 3, 4 and 5 hold elements 1, 2 and 3 of the entry.
    EXPECT_EQ(text.getText(), entry(0, t.member - 2)) << t.member;
  }
}

TEST_F(Credits, TheArrowBumpShowsTheLitPictureForAMoment) {
  start(runtime::make<MurkleCreditsState>());
  seconds(1);
  tap(SDLK_UP);
  auto* arrow = credits()->upArrow.get();
  EXPECT_NE(arrow->getGraphic()->key.find("up arrow selected"), std::string::npos);
  seconds(0.2);
  // The lit picture's key contains "up arrow" too, so the check for that name alone could not tell
  // the two apart.
  EXPECT_EQ(arrow->getGraphic()->key.find("selected"), std::string::npos);
  EXPECT_NE(arrow->getGraphic()->key.find("up arrow"), std::string::npos);
}

TEST_F(Credits, AListWrittenByAScriptIsTheOneShown) {
  scriptWrites({{"1", "Ann", "Coder", "Lines", "https://murklefest.example.org/ann"},
                {"2", "Bo", "Artist", "Paint", "none"},
                {"3", "Cy"}});  // no link at all
  struct Case {
    int card;
    bool opens;
  };
  start(runtime::make<MurkleCreditsState>());
  seconds(1);
  auto* s = credits();
  ASSERT_EQ(s->listLength, 3);
  for (const Case& c : {Case{0, true}, Case{1, false}, Case{2, false}}) {
    while (s->selectInt < c.card) tap(SDLK_UP);
    seconds(1);
    opened.clear();
    tap(SDLK_RETURN);
    // A card without a link only says no: no wait, no flash, no browser.
    EXPECT_EQ(s->controlsEnabled, !c.opens) << c.card;
    EXPECT_EQ(playing("cancelMenu", 1) > 0, !c.opens) << c.card;
    seconds(1.2);
    EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.card;
    EXPECT_FALSE(s->selected->member(1)->visible) << c.card;
  }
  EXPECT_EQ(nameOn(*s->selected), "Cy");
}

TEST_F(Credits, AnEmptyListShowsNoCardsAndBackStillLeaves) {
  scriptWrites({});
  start(runtime::make<MurkleCreditsState>());
  seconds(1);
  auto* s = credits();
  EXPECT_EQ(s->listLength, 0);
  // With no card to move or open, each of these keys must leave the screen as it is, with its
  // controls still on.
  for (int key : {SDLK_UP, SDLK_DOWN, SDLK_RETURN}) tap(key);
  seconds(1.2);
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(s->controlsEnabled);
  tap(SDLK_ESCAPE);
  seconds(1);
  EXPECT_EQ(screenName(), "states.MainMenuState");
}

}  // namespace
