/*
 * Shows the credits one card at a time, slid up and down like a stack, and opens the link of the
 * card in view. create() turns the list into cards, and update() passes key presses to move(),
 * which shifts cards between the stacks above and below the selected one. While the screen runs,
 * `tops` holds `selectInt` cards and `bottoms` the rest after the selected card. The nearest card
 * is at the back of either stack, so a move takes from one back and pushes onto the other.
 */
#include "states/MurkleCreditsState.h"

#include "backend/CoolUtil.h"
#include "backend/Paths.h"
#include "backend/Records.h"
#include "flixel/FlxG.h"
#include "flixel/effects/FlxFlicker.h"
#include "runtime/ClassBuilder.h"
#include "states/MainMenuState.h"
#include "states/MenuKit.h"

namespace states {

using flixel::FlxG;
using runtime::Dynamic;
using runtime::Ref;

namespace {

constexpr const char* kFolder = "murkleMenus/credits/";
std::string art(const std::string& name) { return kFolder + name; }

// The position of each text in a row is a contract: create() reads elements 0 to 3 and update()
// reads element 4 as the link. Reordering the columns means changing both.
Ref<runtime::ArrayBase> shippedCredits() {
  // Portrait, name, role, description, link.
  const std::vector<std::vector<std::string>> rows = {
      {"11", "Wendel Quarry", "Director / Artist", "Drew the swamp first\nand the frogs second.",
       "https://murklefest.example.org/wendel"},
      {"4", "Tamsin Reed", "Composer / Artist", "Wrote the jig\nand painted the mire.",
       "https://murklefest.example.org/tamsin"},
      {"5", "Oskar Fenwick", "Composer", "Tuned every croak\nto the beat.", "https://murklefest.example.org/oskar"},
      {"7", "Priya Marsh", "Artist", "Menus, buttons\nand the go button glow.", "https://murklefest.example.org/priya"},
      {"13", "Hollis Bramble", "Artist / Animator", "Made the kids bounce.", "https://murklefest.example.org/hollis"},
      {"8", "Juno Petal", "Artist", "Backgrounds and puddles.", "https://murklefest.example.org/juno"},
      {"10", "Cass Willow", "Artist / Animator", "Side bars and\nsinging poses.",
       "https://murklefest.example.org/cass"},
      {"9", "Ravi Sedge", "Animator", "Frame by frame\nby frame.", "https://murklefest.example.org/ravi"},
      {"14", "Mina Lark", "Coder", "Kept the arrows\non time.", "https://murklefest.example.org/mina"},
      {"6", "Teodor Moss", "Coder", "Menus and the\nroad into a song.", "https://murklefest.example.org/teodor"},
      {"12", "Ada Rushwood", "Coder", "Scripts and mods.", "https://murklefest.example.org/ada"},
      {"1", "Finch Bellamy", "Coder", "Sound and the\nsong clock.", "https://murklefest.example.org/finch"},
      {"3", "Nell Cattail", "Charter", "Placed every note\nof both songs.", "https://murklefest.example.org/nell"},
      {"2", "Bodhi Tadpole", "Miscellaneous", "Testing, snacks\nand good cheer.",
       "https://murklefest.example.org/bodhi"},
  };
  auto list = runtime::make<runtime::Array>();
  for (const auto& row : rows) list->push(Dynamic(backend::Records::stringList(row).get()));
  return list;
}

}  // namespace

// Static, so a replaced list stays in force for later visits. The cards are built from it once in
// create(), but the link is read from it at each press, so a change while the screen is open
// affects only the links.
Ref<runtime::ArrayBase> MurkleCreditsState::creditsPoop = shippedCredits();

// A missing list, entry or element reads as empty text.
std::string MurkleCreditsState::entryText(int entry, int element) {
  if (!creditsPoop) return {};
  const std::vector<std::string> row = backend::Records::strings(creditsPoop->at(entry));
  return element >= 0 && element < static_cast<int>(row.size()) ? row[element] : std::string();
}

Ref<flixel::text::FlxText> MurkleCreditsState::cardText(double x, double y, const std::string& text, int size,
                                                        int color) {
  // The field runs from x to the right edge and centres its text in that span, so x also moves the
  // centre. In a game 1280 wide, x = 588 gives a width of 692 and a centre at 934.
  auto field = runtime::make<flixel::text::FlxText>(x, y, FlxG::width - x, text, size);
  field->setFormat(backend::Paths::font("komikah.ttf"), size, color, "center");
  return field;
}

void MurkleCreditsState::create() {
  MusicBeatState::create();
  listLength = creditsPoop ? creditsPoop->length() : 0;
  selectInt = 0;
  controlsEnabled = true;
  bg = MenuKit::fullScreen(art("credits bg"));
  add(bg.get());
  tops = runtime::make<CardList>();
  bottoms = runtime::make<CardList>();
  for (int i = 0; i < listLength; ++i) {
    // Built from the last entry to the first, so that entry 1 ends up at the back of `bottoms`,
    // next in line, and entry 0 is added last. With 14 entries, i = 0 builds entry 13 and i = 13
    // builds entry 0.
    const int e = listLength - 1 - i;
    // This field and the part fields below are overwritten on each pass and end up pointing at
    // entry 0's card; the other cards are reached through `bottoms`.
    creditPoop = runtime::make<Card>(0, 0, 6);
    bar = MenuKit::screenWide(art("bar"));
    creditPoop->add(bar.get());
    barSelect = MenuKit::screenWide(art("bar selected"));
    barSelect->visible = false;
    // Must stay the second member: update() flickers member(1) when a card is accepted.
    creditPoop->add(barSelect.get());
    port = MenuKit::screenWide(art("ports/" + entryText(e, 0)));
    creditPoop->add(port.get());
    nameText = cardText(830, 180, entryText(e, 1), 50, static_cast<int>(0xFF00FFBB));
    creditPoop->add(nameText.get());
    roleText = cardText(588, 235, entryText(e, 2), 50, static_cast<int>(0xFFFFFFFF));
    creditPoop->add(roleText.get());
    bodyText = cardText(588, 303, entryText(e, 3), 28, static_cast<int>(0xFFFFFFFF));
    creditPoop->add(bodyText.get());
    if (e == 0) {
      selected = creditPoop;
    } else {
      bottoms->items.push_back(creditPoop);
      // Waiting cards sit one screen height down, just out of view, until move() brings them in.
      creditPoop->y = FlxG::height;
    }
    add(creditPoop.get());
  }
  downArrow = MenuKit::fullScreen(art("down arrow"));
  add(downArrow.get());
  upArrow = MenuKit::fullScreen(art("up arrow"));
  add(upArrow.get());
  // The first entry has nothing before it, so this arrow starts invisible; the first move away
  // fades it in.
  downArrow->setAlpha(0);
}

// Moves one step along the list. `from` must not be empty, `away` is the y the old card leaves to,
// and `lastIndex` is the end being approached, where the arrow `fading` disappears. From entry 0,
// "up" gives tops [0], selected 1 and bottoms [..., 3, 2].
void MurkleCreditsState::move(CardList& from, CardList& to, double away, flixel::FlxSprite& fading,
                              flixel::FlxSprite& appearing, int change, int lastIndex, const std::string& arrow) {
  // Any move leads away from the opposite end, so the other arrow must be visible again, even if
  // it was still fading out.
  if (appearing.getAlpha() < 1) {
    flixel::tweens::FlxTween::cancelTweensOf(&appearing, {"alpha"});
    MenuKit::tween(&appearing, {{"alpha", 1}}, 0.5, flixel::tweens::FlxEase::expoOut);
  }
  Ref<Card> incoming = from.items.back();
  // Both cards may still be sliding from the previous move; an old tween left running would fight
  // the new one over y.
  flixel::tweens::FlxTween::cancelTweensOf(selected.get());
  flixel::tweens::FlxTween::cancelTweensOf(incoming.get());
  selectInt += change;
  if (selectInt == lastIndex) MenuKit::tween(&fading, {{"alpha", 0}}, 0.5, flixel::tweens::FlxEase::expoOut);
  MenuKit::tween(selected.get(), {{"y", away}}, 1, flixel::tweens::FlxEase::expoOut);
  MenuKit::tween(incoming.get(), {{"y", 0}}, 0.5, flixel::tweens::FlxEase::expoOut);
  animateArrow(arrow);
  // The old card must be pushed before `selected` is overwritten, and `incoming` keeps the new one
  // referenced while it leaves its stack.
  to.items.push_back(selected);
  selected = incoming;
  from.items.pop_back();
}

void MurkleCreditsState::update(double elapsed) {
  if (controlsEnabled) {
    auto* controls = get_controls();
    // Up goes forward through the list: the card leaves at the top and the next rises from below.
    // The stack is checked besides the index because these fields can be changed by name, and
    // move() reads the back without checking.
    if (controls->UI_UP_P() && selectInt < listLength - 1 && !bottoms->items.empty())
      move(*bottoms, *tops, -FlxG::height, *upArrow, *downArrow, 1, listLength - 1, "up");
    if (controls->UI_DOWN_P() && selectInt > 0 && !tops->items.empty())
      move(*tops, *bottoms, FlxG::height, *downArrow, *upArrow, -1, 0, "down");
    if (controls->BACK()) {
      persistentUpdate = false;
      MenuKit::sound("cancelMenu");
      MusicBeatState::switchState(runtime::make<MainMenuState>());
    }
    if (controls->ACCEPT()) {
      const std::string link = entryText(selectInt, 4);
      // An entry with no link at all (a short or emptied list) is treated as "none"
      // rather than sending the browser to a bare "http://".
      if (link != "none" && !link.empty()) {
        // Blocks all input, back included, until the timer below has opened the link, so one press
        // can't open it twice.
        controlsEnabled = false;
        // The highlight is normally hidden; it blinks for the same 1.1 seconds as the timer and
        // ends hidden again.
        if (MenuKit::flashingLights() && selected && selected->length() > 1)
          flixel::effects::FlxFlicker::flicker(selected->member(1), 1.1, 0.15, false);
        MenuKit::sound("confirmMenu");
        // The timer holds a reference to the screen, so it is still there when the controls are
        // switched back on.
        Ref<MurkleCreditsState> self(this);
        MenuKit::after(1.1, [self, link] {
          backend::CoolUtil::browserLoad(link);
          self->controlsEnabled = true;
        });
      } else {
        MenuKit::sound("cancelMenu");
      }
    }
  }
  MusicBeatState::update(elapsed);
}

void MurkleCreditsState::animateArrow(const std::string& direction) {
  const bool up = direction == "up";
  if (!up && direction != "down") return;
  Ref<flixel::FlxSprite> arrow = up ? upArrow : downArrow;
  const std::string picture = art(up ? "up arrow" : "down arrow");
  // Only the y tween is cancelled: move() may just have started an alpha fade on this same arrow,
  // and that has to run on.
  flixel::tweens::FlxTween::cancelTweensOf(arrow.get(), {"y"});
  MenuKit::sound("scrollMenu", 0.4);
  // The arrow jumps 25 pixels in its own direction and eases back to 0, showing its "selected"
  // picture for the first 0.12 seconds.
  arrow->y = up ? -25 : 25;
  MenuKit::show(*arrow, picture + " selected");
  MenuKit::tween(arrow.get(), {{"y", 0}}, 0.5, flixel::tweens::FlxEase::expoOut);
  MenuKit::after(0.12, [arrow, picture] { MenuKit::show(*arrow, picture); });
}

}  // namespace states

// Makes the screen's state reachable by name, including the static list, so the credits can be
// replaced before create() reads them. The helpers entryText, cardText and move are not
// registered.
VORTA_REGISTER(states::MurkleCreditsState, "states.MurkleCreditsState", backend::MusicBeatState) {
  using states::MurkleCreditsState;
  b.ctor<>()
      .field("tops", &MurkleCreditsState::tops)
      .field("selected", &MurkleCreditsState::selected)
      .field("bottoms", &MurkleCreditsState::bottoms)
      .field("bg", &MurkleCreditsState::bg)
      .field("downArrow", &MurkleCreditsState::downArrow)
      .field("upArrow", &MurkleCreditsState::upArrow)
      .field("bar", &MurkleCreditsState::bar)
      .field("barSelect", &MurkleCreditsState::barSelect)
      .field("creditPoop", &MurkleCreditsState::creditPoop)
      .field("port", &MurkleCreditsState::port)
      .field("listLength", &MurkleCreditsState::listLength)
      .field("selectInt", &MurkleCreditsState::selectInt)
      .field("nameText", &MurkleCreditsState::nameText)
      .field("roleText", &MurkleCreditsState::roleText)
      .field("bodyText", &MurkleCreditsState::bodyText)
      .field("controlsEnabled", &MurkleCreditsState::controlsEnabled)
      .method("animateArrow", &MurkleCreditsState::animateArrow)
      .method("create", [](MurkleCreditsState& s) { s.create(); })
      .method("update", [](MurkleCreditsState& s, double e) { s.update(e); })
      .staticField("creditsPoop", &MurkleCreditsState::creditsPoop);
}
