/*
 * Drives the text functions from Lua and checks the resulting labels in the play state. One script
 * stays loaded for a whole test and evaluates the Lua expressions it is handed, so each check can
 * be a single line. The tests cover making and replacing, colours and other settings, the answers
 * for missing texts, and the two kinds of removal.
 */
#include "vortalua/TextFunctions.h"

#include "flixel/text/FlxText.h"
#include "vortalua/LuaFixture.h"

namespace vortalua::testing {
namespace {

using flixel::text::FlxText;
using runtime::Dynamic;

class Texts : public LuaFixture {
 protected:
  void SetUp() override {
    LuaFixture::SetUp();
    // A skipped base set-up leaves nothing to play a song in or load a script into.
    if (IsSkipped()) return;
    play("tiny");
    // The script puts 'return ' before the code, compiles and runs it, so the text must be an
    // expression: "getTextSize('t')" gives the size back. The assert turns code that does not
    // compile into a Lua error.
    lua = run("texts", "function eval(code) return assert(loadstring('return ' .. code))() end");
    lua->set("luaDebugMode", Dynamic(true));
  }
  Dynamic eval(const std::string& code) { return call(*lua, "eval", {Dynamic(code)}); }
  // Gives a plain pointer that does not keep the text alive; a test that looks at a text after its
  // removal takes a Ref first.
  FlxText* text(const char* tag) { return playState()->modchartTexts->get(Dynamic(tag)).as<FlxText>(); }
  runtime::Ref<BopkinLua> lua;
};

TEST_F(Texts, ATextIsMadeHiddenUnderItsTagWithoutDots) {
  eval("makeLuaText('my.text', 'Hello', 0, 20, 30)");
  FlxText* t = text("mytext");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->getText(), "Hello");
  EXPECT_EQ(t->getFontSize(), 16);
  EXPECT_EQ(t->getAlignment(), "center");
  EXPECT_EQ(t->getBorderStyle(), flixel::text::FlxTextBorderStyle::OUTLINE);
  EXPECT_EQ(t->getBorderColor(), 0xFF000000u);
  EXPECT_EQ(t->getBorderSize(), 2);
  EXPECT_EQ(t->getCameras()->at(0).asObject(), playState()->camHUD.get());
  EXPECT_EQ(t->scrollFactor->x, 0);
  // A negative index means the text is not among the play state's members, so it is made but not
  // shown.
  EXPECT_LT(playState()->indexOf(t), 0);
  // Clears earlier messages, so the report found below can only come from the next call.
  traces.clear();
  // The text was stored as 'mytext', so the name with the dot finds nothing.
  EXPECT_EQ(eval("setTextString('my.text', 'x')"), Dynamic(false));
  EXPECT_TRUE(traced("setTextString: Object my.text doesn't exist!"));
  EXPECT_EQ(eval("setTextString('mytext', 'changed')"), Dynamic(true));
  EXPECT_EQ(eval("getTextString('mytext')").toString(), "changed");
  // A second text under the tag replaces and destroys the first.
  runtime::Ref<FlxText> first(t);
  // The first text is put on show so that its disappearance from the play state can be seen when
  // the tag is reused.
  eval("addLuaText('mytext')");
  EXPECT_GE(playState()->indexOf(first.get()), 0);
  eval("makeLuaText('mytext', 'Second', 100, 0, 0)");
  EXPECT_LT(playState()->indexOf(first.get()), 0);
  EXPECT_NE(text("mytext"), first.get());
  // The replacement does not take over the old text's place on screen; it has to be added itself.
  EXPECT_LT(playState()->indexOf(text("mytext")), 0);
}

TEST_F(Texts, ColoursBordersAndAlignmentsFollowTheirTexts) {
  eval("makeLuaText('t', 'x', 0, 0, 0)");
  // Pairs each way of writing a colour with its alpha, red, green and blue value. '#80FF0000' and
  // '0X80FF0000' keep their alpha of 80, '0x80FF0000' comes out opaque, and text that cannot be
  // read as a colour gives opaque white.
  const std::pair<const char*, uint32_t> colours[] = {
      {"FF0000", 0xFFFF0000},     {"#ff0000", 0xFFFF0000},    {"0xFF0000", 0xFFFF0000},  {"red", 0xFFFF0000},
      {"RED", 0xFFFF0000},        {" ff0000\\n", 0xFFFF0000}, {"#80FF0000", 0x80FF0000}, {"0x80FF0000", 0xFFFF0000},
      {"0X80FF0000", 0x80FF0000}, {"0xFFF", 0xFFFFFFFF},      {"", 0xFFFFFFFF},          {"nocolour", 0xFFFFFFFF},
  };
  for (const auto& [colour, want] : colours) {
    EXPECT_EQ(eval(std::string("setTextColor('t', '") + colour + "')"), Dynamic(true));
    // Only red, green and blue are compared for the text colour; the border below is compared with
    // its alpha too.
    EXPECT_EQ(uint32_t(text("t")->getColor()) & 0xFFFFFF, want & 0xFFFFFF) << colour;
    EXPECT_EQ(eval(std::string("setTextBorder('t', 1, '") + colour + "')"), Dynamic(true));
    EXPECT_EQ(text("t")->getBorderColor(), want) << colour;
  }
  // With size 0 the outline goes away, but the blue is still stored.
  eval("setTextBorder('t', 0, 'blue')");
  EXPECT_EQ(text("t")->getBorderStyle(), flixel::text::FlxTextBorderStyle::NONE);
  EXPECT_EQ(text("t")->getBorderColor(), 0xFF0000FFu);
  eval("setTextBorder('t', 3, 'lime')");
  EXPECT_EQ(text("t")->getBorderStyle(), flixel::text::FlxTextBorderStyle::OUTLINE);
  EXPECT_EQ(text("t")->getBorderSize(), 3);
  // The label starts centred, so the first case shows that leaving the alignment out really sets
  // left.
  const std::pair<const char*, const char*> alignments[] = {{"setTextAlignment('t')", "left"},
                                                            {"setTextAlignment('t', 'Centre')", "left"},
                                                            {"setTextAlignment('t', ' RIGHT ')", "right"},
                                                            {"setTextAlignment('t', 'center')", "center"}};
  for (const auto& [code, want] : alignments) {
    eval(code);
    EXPECT_EQ(text("t")->getAlignment(), want) << code;
  }
  // The size parameter is an integer, so 20.9 is cut to 20.
  eval("setTextSize('t', 20.9)");
  EXPECT_EQ(eval("getTextSize('t')").toInt(), 20);
  eval("setTextItalic('t', true)");
  EXPECT_TRUE(text("t")->getItalic());
  eval("setTextWidth('t', 300)");
  EXPECT_EQ(eval("getTextWidth('t')").toFloat(), 300);
}

TEST_F(Texts, MissingTextsGiveTheirFailureValuesAndPlayStateTextsAnswer) {
  // The boyfriend is a member of the play state but not a text, so it counts as missing just like
  // an unknown tag.
  const std::pair<const char*, const char*> misses[] = {{"getTextSize('none')", "-1"},
                                                        {"getTextWidth('none')", "0"},
                                                        {"tostring(getTextString('none') == nil)", "true"},
                                                        {"tostring(getTextFont('none') == nil)", "true"},
                                                        {"tostring(setTextColor('boyfriend', 'red'))", "false"}};
  for (const auto& [code, want] : misses) {
    // Emptied for every case, so one call's report cannot satisfy the check of the next.
    traces.clear();
    EXPECT_EQ(eval(code).toString(), want) << code;
    EXPECT_TRUE(traced("doesn't exist!")) << code;
  }
  // No script made scoreTxt; the lookup falls back to the play state's own text members.
  EXPECT_EQ(eval("setTextString('scoreTxt', 'from a script')"), Dynamic(true));
  EXPECT_EQ(playState()->scoreTxt->getText(), "from a script");
}

TEST_F(Texts, RemovingWithoutDestroyingKeepsTheTextForLater) {
  eval("makeLuaText('kept', 'Kept', 0, 5, 5)");
  eval("setTextSize('kept', 30)");
  eval("addLuaText('kept')");
  runtime::Ref<FlxText> t(text("kept"));
  EXPECT_GE(playState()->indexOf(t.get()), 0);
  // With destroy set to false the tag stays in use, which the second addLuaText relies on.
  eval("removeLuaText('kept', false)");
  EXPECT_LT(playState()->indexOf(t.get()), 0);
  eval("addLuaText('kept')");
  EXPECT_GE(playState()->indexOf(t.get()), 0);
  // The size set before the removal is still there, so it is the same text and not a fresh one.
  EXPECT_EQ(t->getFontSize(), 30);
  eval("removeLuaText('kept')");
  EXPECT_LT(playState()->indexOf(t.get()), 0);
  EXPECT_EQ(text("kept"), nullptr);
  EXPECT_EQ(eval("setTextString('kept', 'x')"), Dynamic(false));
  // Removing or adding an unknown tag must pass without an error.
  eval("removeLuaText('never')");
  eval("addLuaText('never')");
}

}  // namespace
}  // namespace vortalua::testing
