/*
 * Turns a question into two button clicks, laid out over a box painted pixel by pixel. The
 * constructor makes the buttons; create() paints two rounded boxes, one behind the other, and
 * places everything on them. Each click goes through answer(), which runs the matching callback
 * and closes the substate. Painting edits the sprite's bitmap: a filled rectangle loses its corner
 * squares, then gets part of them back as strips.
 */
#include "substates/Prompt.h"

#include <cmath>

#include "flixel/FlxG.h"
#include "flixel/text/FlxText.h"
#include "openfl/display/BitmapData.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"

namespace substates {

using flixel::FlxG;
using runtime::Dynamic;

namespace {

// Only null falls back, so an empty string given as a name stays empty.
std::string label(const Dynamic& given, const char* fallback) { return given.isNull() ? fallback : given.toString(); }

void clearRect(flixel::FlxSprite& sprite, double x, double y, double w, double h) {
  if (auto* pixels = sprite.getPixels()) pixels->fillRect(openfl::geom::Rectangle(x, y, w, h), 0);
}

}  // namespace

Prompt::Prompt(const std::string& message, int defaultSelected, const Dynamic& okCallback,
               const Dynamic& cancelCallback, bool acceptOnDefault, const Dynamic& option1, const Dynamic& option2)
    : selected(defaultSelected), okc(okCallback), cancelc(cancelCallback), theText(message), goAnyway(acceptOnDefault) {
  buttons = runtime::make<flixel::FlxSprite>(473.3, 450);
  buttonAccept = runtime::make<flixel::ui::FlxButton>(473.3, 450, label(option1, "OK"), answer(true));
  buttonNo = runtime::make<flixel::ui::FlxButton>(633.3, 450, label(option2, "CANCEL"), answer(false));
}

Dynamic Prompt::answer(bool accept) {
  // The button belongs to the box, so the call-back holds the box only weakly.
  Prompt* self = this;
  return Dynamic(runtime::makeFunction([self, accept](runtime::Args) {
    if (self->isDestroyed()) return Dynamic();
    // The member is read at click time, so a callback replaced after construction takes effect. It
    // runs before the close, and a null one does nothing.
    runtime::invoke(accept ? self->okc : self->cancelc);
    self->close();
    return Dynamic();
  }));
}

void Prompt::create() {
  MusicBeatSubstate::create();
  // This exit comes before the panels are made, so panel and panelbg stay null and the buttons are
  // not added.
  if (goAnyway) {
    runtime::invoke(okc);
    close();
    return;
  }
  panel = runtime::make<flixel::FlxSprite>(0, 0);
  panelbg = runtime::make<flixel::FlxSprite>(0, 0);
  // The 4 extra pixels become a rim of 2 on each side once both are centred: on a 1280 by 720
  // screen they start at x 490 and 488.
  makeSelectorGraphic(panel.get(), 300, 150, static_cast<int>(0xFF999999));
  makeSelectorGraphic(panelbg.get(), 304, 154, static_cast<int>(0xFF000000));
  for (auto* box : {panel.get(), panelbg.get()}) {
    box->scrollFactor->set(0, 0);
    box->screenCenter();
  }
  add(panelbg.get());
  add(panel.get());
  add(buttonAccept.get());
  add(buttonNo.get());
  auto text = runtime::make<flixel::text::FlxText>(buttonNo->getWidth() * 2, panel->y, 300, theText, 16);
  text->setAlignment("center");
  add(text.get());
  text->screenCenter();
  buttonAccept->screenCenter();
  buttonNo->screenCenter();
  // Both buttons start centred, so opposite shifts part them: at 90 wide each moves 60, leaving a
  // gap of 30.
  buttonAccept->x -= buttonNo->getWidth() / 1.5;
  buttonNo->x += buttonNo->getWidth() / 1.5;
  buttonAccept->y = buttonNo->y = panel->y + panel->getHeight() - 30;
  // The text and the buttons stay in the box however the camera under it is scrolled
  // (the chart editor's follows its grid), so the buttons can always be clicked.
  text->scrollFactor->set(0, 0);
  buttonAccept->scrollFactor->set(0, 0);
  buttonNo->scrollFactor->set(0, 0);
}

void Prompt::makeSelectorGraphic(flixel::FlxSprite* sprite, int w, int h, int color) {
  if (!sprite) return;
  sprite->makeGraphic(w, h, color);
  const double W = sprite->getWidth(), H = sprite->getHeight(), c = cornerSize;
  clearRect(*sprite, 0, 190, W, 5);
  const struct {
    double x, y;
    bool flipX, flipY;
  } corners[] = {{0, 0, false, false}, {W - c, 0, true, false}, {0, H - c, false, true}, {W - c, H - c, true, true}};
  // On a 300 by 150 box the squares start at x 0 or 290 and y 0 or 140. Each is cleared before its
  // strips are drawn, because the strips only add colour and the curve is what they leave
  // transparent.
  for (const auto& corner : corners) {
    clearRect(*sprite, corner.x, corner.y, c, c);
    drawCircleCornerOnSelector(sprite, corner.flipX, corner.flipY, color);
  }
}

void Prompt::drawCircleCornerOnSelector(flixel::FlxSprite* sprite, bool flipX, bool flipY, int color) {
  auto* pixels = sprite ? sprite->getPixels() : nullptr;
  if (!pixels) return;
  // The strip table fits a corner of 10; another cornerSize moves this edge and the cleared
  // squares but does not resize the strips.
  const double rightX = sprite->getWidth() - cornerSize;
  // For a bottom corner baseY stays at the sprite's height minus the current strip's height, so
  // the strips meet without gaps. At height 150 it goes 147, 148, 149: the first strip covers rows
  // 139 to 141, the second 142 and 143, the third 144.
  double baseY = flipY ? sprite->getHeight() - 3 : 0;
  // Seven strips from the corner inwards: left x, row offset, width, height.
  const double strips[7][4] = {{1, 8, 10, 3}, {2, 6, 9, 2}, {3, 5, 8, 1}, {4, 4, 7, 1},
                               {5, 3, 6, 1},  {6, 2, 5, 1}, {8, 1, 3, 1}};
  for (int k = 0; k < 7; ++k) {
    // At the top baseY is 0, so the absolute value turns -8 into row 8.
    const double top = std::trunc(std::abs(baseY - strips[k][1]));
    pixels->fillRect(openfl::geom::Rectangle(flipX ? rightX : strips[k][0], top, strips[k][2], strips[k][3]),
                     static_cast<uint32_t>(color));
    if (flipY && k < 2) baseY += 1;
  }
  sprite->dirty = true;
}

}  // namespace substates

VORTA_REGISTER(substates::Prompt, "substates.Prompt", backend::MusicBeatSubstate) {
  using runtime::arg;
  using runtime::Dynamic;
  using substates::Prompt;
  b.ctor<const std::string&, int, const Dynamic&, const Dynamic&, bool, const Dynamic&, const Dynamic&>(
       arg("promptText") = "", arg("defaultSelected") = 0, arg("okCallback") = nullptr, arg("cancelCallback") = nullptr,
       arg("acceptOnDefault") = false, arg("option1") = nullptr, arg("option2") = nullptr)
      .field("selected", &Prompt::selected)
      .field("okc", &Prompt::okc)
      .field("cancelc", &Prompt::cancelc)
      .field("buttons", &Prompt::buttons)
      .field("theText", &Prompt::theText)
      .field("goAnyway", &Prompt::goAnyway)
      .field("UI_box", &Prompt::UI_box)
      .field("panel", &Prompt::panel)
      .field("panelbg", &Prompt::panelbg)
      .field("buttonAccept", &Prompt::buttonAccept)
      .field("buttonNo", &Prompt::buttonNo)
      .field("cornerSize", &Prompt::cornerSize)
      .method("create", [](Prompt& p) { p.create(); })
      .method("makeSelectorGraphic", [](Prompt& p, flixel::FlxSprite* panel, int w, int h,
                                        int color) { p.makeSelectorGraphic(panel, w, h, color); })
      .method("drawCircleCornerOnSelector", [](Prompt& p, flixel::FlxSprite* panel, bool flipX, bool flipY, int color) {
        p.drawCircleCornerOnSelector(panel, flipX, flipY, color);
      });
}
