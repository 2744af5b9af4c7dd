/*
 * Registers the Lua functions for text labels. makeLuaText builds a label and stores it in the
 * play state's modchartTexts map, and addLuaText puts it on show. Most of the functions that
 * change or read a label are built by two small factories, setter and getter, which share the
 * lookup by tag and its error report through TextFunctions::find. Adding and removing work on the
 * map directly, so they reach only labels made by scripts.
 */
#include "vortalua/TextFunctions.h"

#include <algorithm>

#include "backend/CoolUtil.h"
#include "backend/Paths.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/text/FlxText.h"
#include "flixel/util/FlxColor.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ScriptMemory.h"
#include "runtime/StringTools.h"
#include "states/PlayState.h"
#include "vortalua/BopkinLua.h"
#include "vortalua/FunctionTable.h"
#include "vortalua/LuaUtils.h"

namespace vortalua {

using flixel::text::FlxText;
using flixel::text::FlxTextBorderStyle;
using flixel::util::FlxColor;
using runtime::Dynamic;

namespace {

// A setter: the text found by tag gets the change, true; false when none is found.
template <class Change>
FunctionTable::Body setter(const char* function, Change change) {
  // The lambda outlives this call, so it copies what it needs. Only the pointer to the function
  // name is copied, which is why callers pass string literals.
  return [function, change](const LuaArgs& a) {
    FlxText* text = TextFunctions::find(function, a.text(0));
    if (!text) return Dynamic(false);
    change(*text, a);
    return Dynamic(true);
  };
}

// A getter: what the text found by tag gives, else the failure value.
template <class Read>
FunctionTable::Body getter(const char* function, Dynamic failure, Read read) {
  // The failure value differs by function: nil for the string and the font, -1 for the size and 0
  // for the width. A script can tell a missing text from a real one by it, as far as the value is
  // not a valid answer.
  return [function, failure, read](const LuaArgs& a) {
    FlxText* text = TextFunctions::find(function, a.text(0));
    return text ? read(*text) : failure;
  };
}

}  // namespace

// Every miss is reported in red under the calling function's name, for example "setTextString:
// Object my.text doesn't exist!", and the caller then returns its own failure value.
FlxText* TextFunctions::find(const char* function, const std::string& tag) {
  FlxText* text = LuaUtils::getTextObject(tag);
  if (!text)
    BopkinLua::luaTrace(std::string(function) + ": Object " + tag + " doesn't exist!", {.color = FlxColor::RED});
  return text;
}

void TextFunctions::implement(FunctionTable& table) {
  using states::PlayState;
  table
      .global("makeLuaText", "tag: text, text: text = \"\", width: integer = 0, x: number = 0, y: number = 0",
              [](const LuaArgs& a) {
                std::string tag = a.text(0);
                tag.erase(std::remove(tag.begin(), tag.end(), '.'), tag.end());
                PlayState& p = LuaUtils::game();
                // Asked with the cleaned tag, and before the reset below, so that a refusal leaves
                // an existing text under the tag untouched.
                if (!BopkinLua::mayMake(*p.modchartTexts, tag, "makeLuaText")) return Dynamic();
                // Ends the previous text of this tag; otherwise it could stay on screen with no
                // tag to reach it by.
                LuaUtils::resetTextTag(tag);
                // The constructor takes x, y and then width, while the script passes width before
                // x and y, hence the indices 3, 4, 2.
                auto text = runtime::make<FlxText>(a.number(3), a.number(4), a.integer(2), a.text(1), 16);
                // The starting look is white, centred, size 16 with a black outline; the setters
                // below change it piece by piece.
                text->setFormat(backend::Paths::font("vcr.ttf"), 16, int(0xFFFFFFFF), "center",
                                FlxTextBorderStyle::OUTLINE, 0xFF000000);
                // Drawn by the HUD camera, and with the scroll factor of 0 set next it stays in
                // place when the camera scrolls.
                text->setCameras(runtime::make<runtime::Array>(std::vector<Dynamic>{Dynamic(p.camHUD)}));
                text->scrollFactor->set(0, 0);
                text->setBorderSize(2);
                // From here the setters can find the text, though it is not drawn until
                // addLuaText.
                p.modchartTexts->set(Dynamic(tag), Dynamic(text));
                runtime::ScriptMemory::storeObject("text:" + tag);
                return Dynamic();
              })
      .global("setTextString", "tag: text, text: text",
              setter("setTextString", [](FlxText& t, const LuaArgs& a) { t.setText(a.text(1)); }))
      .global("setTextSize", "tag: text, size: integer",
              setter("setTextSize", [](FlxText& t, const LuaArgs& a) { t.setFontSize(a.integer(1)); }))
      .global("setTextWidth", "tag: text, width: number",
              setter("setTextWidth", [](FlxText& t, const LuaArgs& a) { t.setFieldWidth(a.number(1)); }))
      .global("setTextBorder", "tag: text, size: integer, color: text", setter("setTextBorder",
                                      [](FlxText& t, const LuaArgs& a) {
                                        const int size = a.integer(1);
                                        // A size of 0 or less turns the outline off and leaves the
                                        // stored size alone.
                                        if (size > 0) {
                                          t.setBorderStyle(FlxTextBorderStyle::OUTLINE);
                                          t.setBorderSize(size);
                                        } else {
                                          t.setBorderStyle(FlxTextBorderStyle::NONE);
                                        }
                                        // The colour is set in both cases, so it is already in
                                        // place if the outline is turned on again.
                                        t.setBorderColor(backend::CoolUtil::colorFromString(a.text(2)));
                                      }))
      .global("setTextColor", "tag: text, color: text", setter("setTextColor",
                                     [](FlxText& t, const LuaArgs& a) {
                                       t.setColor(int(backend::CoolUtil::colorFromString(a.text(1))));
                                     }))
      .global("setTextFont", "tag: text, font: text",
              setter("setTextFont", [](FlxText& t, const LuaArgs& a) { t.setFont(backend::Paths::font(a.text(1))); }))
      .global("setTextItalic", "tag: text, italic: flag = false",
              setter("setTextItalic", [](FlxText& t, const LuaArgs& a) { t.setItalic(a.flag(1)); }))
      .global("setTextAlignment", "tag: text, alignment: text = \"left\"", setter("setTextAlignment",
                                         [](FlxText& t, const LuaArgs& a) {
                                           // Left is set first and stays for anything not
                                           // recognised: ' RIGHT ' is trimmed and lowered to
                                           // right, while 'Centre' matches neither word and ends
                                           // as left.
                                           t.setAlignment("left");
                                           const std::string wanted = runtime::StringTools::lower(std::string(
                                               runtime::StringTools::trim(runtime::String(a.text(1))).view()));
                                           if (wanted == "right" || wanted == "center") t.setAlignment(wanted);
                                         }))
      .global("getTextString", "tag: text",
              getter("getTextString", Dynamic(), [](FlxText& t) { return Dynamic(t.getText()); }))
      .global("getTextSize", "tag: text",
              getter("getTextSize", Dynamic(-1), [](FlxText& t) { return Dynamic(t.getFontSize()); }))
      .global("getTextFont", "tag: text",
              getter("getTextFont", Dynamic(), [](FlxText& t) { return Dynamic(t.getFont()); }))
      .global("getTextWidth", "tag: text",
              getter("getTextWidth", Dynamic(0), [](FlxText& t) { return Dynamic(t.getFieldWidth()); }))
      .global("addLuaText", "tag: text",
              [](const LuaArgs& a) {
                PlayState& p = LuaUtils::game();
                // Looks only in the script texts, so a play state member such as scoreTxt, which
                // the setters accept, cannot be added here.
                auto* text = p.modchartTexts->get(Dynamic(a.text(0))).as<FlxText>();
                // An unknown tag or a missing target is passed over without a report.
                if (auto* target = LuaUtils::getTargetInstance().as<flixel::group::FlxGroup>(); text && target)
                  target->add(text);
                return Dynamic();
              })
      .global("removeLuaText", "tag: text, destroy: flag = true", [](const LuaArgs& a) {
        PlayState& p = LuaUtils::game();
        const std::string tag = a.text(0);
        // Holds the text through the removal, because the map may have the only other reference.
        runtime::Ref<FlxText> text(p.modchartTexts->get(Dynamic(tag)).as<FlxText>());
        if (!text) return Dynamic();
        // Destroying also frees the tag. With false the text only leaves the screen and keeps its
        // tag, settings and content, ready for addLuaText.
        if (a.flag(1)) {
          LuaUtils::resetTextTag(tag);
        } else if (auto* target = LuaUtils::getTargetInstance().as<flixel::group::FlxGroup>()) {
          target->remove(text.get(), true);
        }
        return Dynamic();
      });
}

}  // namespace vortalua

VORTA_REGISTER_STATIC(vortalua::TextFunctions, "vortalua.TextFunctions") {
  // Reachable by name; registering needs a Lua script, which scripts cannot hand over.
  b.staticMethod(
      "implement", [](const runtime::Dynamic&) {}, runtime::arg("funk") = nullptr);
}
