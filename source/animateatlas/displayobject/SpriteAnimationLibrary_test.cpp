/*
 * Checks the library, its symbols and the movie clip on small atlases written as JSON text. The
 * helpers join main animation, dictionary and metadata into one document and build a real library
 * from it, with no sprites and a blank 4 by 4 sheet, so the tests cover timelines, pools and
 * stepping rather than pictures. The last two tests go through the script registration, by member
 * name and by a running script.
 */
#include "animateatlas/displayobject/SpriteAnimationLibrary.h"

#include <gtest/gtest.h>

#include "animateatlas/displayobject/SpriteMovieClip.h"
#include "animateatlas/displayobject/SpriteSymbol.h"
#include "runtime/Json.h"
#include "runtime/Trace.h"
#include "tests/support/ReachableNames.h"

namespace {

using animateatlas::displayobject::SpriteAnimationLibrary;
using animateatlas::displayobject::SpriteMovieClip;
using animateatlas::displayobject::SpriteSymbol;
using runtime::Dynamic;

// A library over symbols given as JSON text (the main animation first).
runtime::Ref<SpriteAnimationLibrary> library(const std::string& main, const std::string& symbols = "",
                                             const std::string& metadata = "") {
  // The symbols text must carry its own commas between entries. Without metadata the key is left
  // out, which gives the default rate of 24.
  std::string text = R"({"ANIMATION": )" + main + R"(, "SYMBOL_DICTIONARY": {"Symbols": [)" + symbols + "]}" +
                     (metadata.empty() ? "" : ", \"metadata\": " + metadata) + "}";
  return runtime::make<SpriteAnimationLibrary>(runtime::Json::parse(text), runtime::Json::parse("{}"),
                                               runtime::make<openfl::display::BitmapData>(4, 4, true, 0));
}

// An empty layers text gives a symbol with an empty layer list, which still counts as one frame
// long.
std::string symbol(const std::string& name, const std::string& layers) {
  return R"({"SYMBOL_name": ")" + name + R"(", "TIMELINE": {"LAYERS": [)" + layers + "]}}";
}

// Just the six entries that setTransformationMatrix reads from a Matrix3D record.
const std::string kIdentity = R"({"m00": 1, "m01": 0, "m10": 0, "m11": 1, "m30": 0, "m31": 0})";

// "main" stands both in the dictionary and as the main animation but is listed once, since both
// are stored under one name. The placeholder is found by hasSymbol yet left out of the list.
TEST(AtlasLibrary, NamesFrameRateAndThePlaceholderSymbol) {
  auto lib =
      library(symbol("main", ""),
              symbol("Bob", "") + "," + symbol("alice", "") + "," + symbol("Carl", "") + "," + symbol("main", ""),
              R"({"framerate": 0})");
  EXPECT_EQ(lib->frameRate, 24);
  EXPECT_TRUE(lib->hasSymbol(SpriteAnimationLibrary::BITMAP_SYMBOL_NAME));
  EXPECT_EQ(lib->getAnimationNames(), (std::vector<std::string>{"alice", "Bob", "Carl", "main"}));
  // "Idle" fails the prefix "idle" because of its capital, and "sing" does not begin with it, so
  // one name remains.
  auto named = library(symbol("Idle", ""), symbol("idle2", "") + "," + symbol("sing", ""), R"({"framerate": 30})");
  EXPECT_EQ(named->getAnimationNames("idle"), std::vector<std::string>{"idle2"});
  EXPECT_EQ(named->frameRate, 30);
  EXPECT_THROW(named->createAnimation(false, Dynamic("missing")), std::exception);
}

// After a and then b go back, the pool gives b, then a. It is empty at the third request, so that
// instance has to be a new one.
TEST(AtlasLibrary, PoolsHandBackTheLastReturnedFirst) {
  auto lib = library(symbol("main", ""));
  auto a = lib->getSymbol("main");
  auto b = lib->getSymbol("main");
  lib->putSymbol(a.get());
  lib->putSymbol(b.get());
  EXPECT_EQ(lib->getSymbol("main").get(), b.get());
  EXPECT_EQ(lib->getSymbol("main").get(), a.get());
  auto fresh = lib->getSymbol("main");
  EXPECT_NE(fresh.get(), a.get());
  EXPECT_NE(fresh.get(), b.get());
}

// Layer "a" covers frames 0 to 4 and layer "b" frames 4 to 6, so the length is 4 + 3 = 7.
// Preparing the data flips the layers: "b" becomes index 0 and "a" index 1, which has no keyframe
// at frame 5.
TEST(AtlasSymbol, FramesLabelsAndWrapping) {
  const std::string layers =
      R"({"Layer_name": "a", "Frames": [{"index": 0, "duration": 3, "name": "Alpha", "elements": []},
                                         {"index": 3, "duration": 2, "elements": []}]},
         {"Layer_name": "b", "Frames": [{"index": 4, "duration": 3, "name": "Beta", "elements": []}]})";
  auto lib = library(symbol("main", layers));
  auto s = lib->getSymbol("main");
  EXPECT_EQ(s->_numFrames, 7);
  EXPECT_EQ(s->getFrameLabels(), (std::vector<std::string>{"Alpha", "Beta"}));  // by frame
  // The file's top layer comes last once the layers are put bottom first.
  EXPECT_EQ(s->getFrameData(1, 2).get("index").toInt(), 0);
  EXPECT_EQ(s->getFrameData(1, 4).get("index").toInt(), 3);
  EXPECT_TRUE(s->getFrameData(1, 5).isNull());
  EXPECT_EQ(s->getFrameData(0, 6).get("index").toInt(), 4);
  s->set_currentFrame(0);
  EXPECT_EQ(s->get_currentLabel().toString(), "Alpha");
  s->set_currentFrame(4);
  EXPECT_EQ(s->get_currentLabel().toString(), "Beta");
  // Beta is the last label, so the search for a later one wraps round to the first.
  EXPECT_EQ(s->getNextLabel(Dynamic("Beta")).toString(), "Alpha");
  EXPECT_EQ(s->getFrame("Gamma"), -1);
  struct Case {
    const char* mode;
    int set, got;
  };
  // With 7 frames, looping takes 9 to 9 % 7 = 2 while playonce stops at the last frame, 6. A
  // negative number is raised by 7 before the mode counts, so -1 gives 6 in both.
  for (const Case& c : {Case{"loop", 9, 2}, Case{"loop", -1, 6}, Case{"playonce", 9, 6}, Case{"playonce", -1, 6}}) {
    s->set_loopMode(c.mode);
    s->set_currentFrame(c.set);
    EXPECT_EQ(s->get_currentFrame(), c.got) << c.mode << " " << c.set;
  }
  EXPECT_THROW(s->set_loopMode("sometimes"), std::exception);
  EXPECT_THROW(s->set_type("widget"), std::exception);
  // getSymbol has already made the layers through SpriteSymbol::make, so a second call must throw.
  EXPECT_THROW(s->createLayers(), std::exception);
}

// At parent frame 13 the keyframe that began at 10 is 3 frames old, and firstFrame 1 makes that
// child frame 4. The child has 4 frames: looping wraps to 0, playonce stays at 3, and singleframe
// ignores the age and keeps 1.
TEST(AtlasSymbol, GraphicChildrenFollowTheirParentsFrame) {
  const std::string child =
      symbol("child", R"({"Layer_name": "c", "Frames": [{"index": 0, "duration": 4, "elements": []}]})");
  auto main = [&](const char* loop) {
    return symbol("main", R"({"Layer_name": "m", "Frames": [{"index": 0, "duration": 10, "elements": []},
        {"index": 10, "duration": 5, "elements": [{"SYMBOL_Instance": {"SYMBOL_name": "child", "symbolType": "graphic",
        "firstFrame": 1, "loop": ")" +
                              std::string(loop) + R"(", "Matrix3D": )" + kIdentity + "}}]}]}");
  };
  struct Case {
    const char* loop;
    int frame;
  };
  for (const Case& c : {Case{"loop", 0}, Case{"playonce", 3}, Case{"singleframe", 1}}) {
    auto lib = library(main(c.loop), child);
    auto s = lib->getSymbol("main");
    s->set_currentFrame(13);
    // With a single layer the symbol is its own layer, so the child sits directly in s.
    auto* placed = dynamic_cast<SpriteSymbol*>(s->getLayer(0)->getChildAt(0));
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->get_currentFrame(), c.frame) << c.loop;
    s->set_currentFrame(2);  // the keyframe shows nothing: the child goes back to its pool
    EXPECT_EQ(s->numChildren(), 0);
    EXPECT_EQ(lib->getSymbolPool("child")->length(), 1);
  }
}

// Each instance of "main" places another one at frame 0, so composing goes down until the nesting
// limit ends it with a trace.
TEST(AtlasSymbol, ASymbolPlacingItselfStopsNesting) {
  std::vector<std::string> traces;
  runtime::setTraceSink([&](std::string_view l) { traces.emplace_back(l); });
  auto lib = library(symbol("main", R"({"Layer_name": "m", "Frames": [{"index": 0, "duration": 1, "elements": [
      {"SYMBOL_Instance": {"SYMBOL_name": "main", "symbolType": "graphic", "Matrix3D": )" +
                                        kIdentity + "}}]}]}"));
  auto clip = lib->createAnimation();
  clip->symbol->set_currentFrame(0);
  // The sink refers to the local traces vector, so it has to be removed before the test ends.
  runtime::setTraceSink({});
  ASSERT_FALSE(traces.empty());
  EXPECT_NE(traces[0].find("nests deeper"), std::string::npos);
}

// At 24 frames a second one frame lasts about 41.67 ms, so 41 ms is too short and 42 ms steps
// once, leaving about 0.33.
TEST(AtlasMovieClip, StepsByElapsedTime) {
  auto lib =
      library(symbol("main", R"({"Layer_name": "m", "Frames": [{"index": 0, "duration": 10, "elements": []}]})"));
  auto clip = lib->createAnimation();
  clip->update(41);
  EXPECT_EQ(clip->symbol->get_currentFrame(), 0);
  clip->update(1);
  EXPECT_EQ(clip->symbol->get_currentFrame(), 1);
  EXPECT_NEAR(clip->frameElapsed, 42 - 1000.0 / 24, 1e-9);
  clip->frameElapsed = 0;
  // 100 ms holds two whole frames, so 1 becomes 3 and about 16.67 ms stays over.
  clip->update(100);
  EXPECT_EQ(clip->symbol->get_currentFrame(), 3);
  // Takes the remainder off as well, bringing frameElapsed to -100: two steps back, from 3 to 1.
  clip->update(-100 - clip->frameElapsed);
  EXPECT_EQ(clip->symbol->get_currentFrame(), 1);
  clip->set_framerate(0);  // a rate that cannot step gathers time only
  clip->update(1000);
  EXPECT_EQ(clip->symbol->get_currentFrame(), 1);
  clip->set_framerate(12);
  // The clip keeps its rate to itself, so other clips of the library still run at 24.
  EXPECT_EQ(lib->frameRate, 24);
  clip->set_currentLabel("none");  // no such label: the last frame
  EXPECT_EQ(clip->symbol->get_currentFrame(), 9);
}

// Each class gives its instance names first and its static names second. The result lists the
// names that cannot be reached, so an empty string means success.
TEST(AtlasNames, EveryMemberTheSymbolAndMovieClipNameIsReachable) {
  EXPECT_EQ(tests::unreachableNames({
                {"animateatlas.displayobject.SpriteSymbol",
                 {"currentFrame", "currentLabel", "type", "loopMode", "symbolName", "numLayers", "numFrames", "_data",
                  "_library", "_symbolName", "_type", "_loopMode", "_currentFrame", "_composedFrame", "_bitmap",
                  "_numFrames", "_numLayers", "_frameLabels", "_layers", "_texture", "_tempRect", "_zeroPoint",
                  "smoothing", "_colorTransform", "filterHelper", "reset", "nextFrame", "prevFrame", "getFrame",
                  "getFrameLabels", "getNextLabel", "update", "updateLayer", "moveMovieclip_MovieClips", "getLayer",
                  "getLayerData", "getFrameData", "getTexture", "getNumFrames", "setTransformationMatrix", "setBitmap",
                  "setColor", "setFilterData", "setLoop", "setType", "createLayers", "_getFrameLabels", "sortLabels",
                  "get_currentFrame", "set_currentFrame", "get_currentLabel", "get_type", "set_type", "get_loopMode",
                  "set_loopMode", "get_symbolName", "get_numLayers", "get_numFrames"},
                 {"sMatrix"}},
                {"animateatlas.displayobject.SpriteMovieClip",
                 {"symbol", "_framerate", "frameElapsed", "currentFrame", "currentLabel", "loopMode", "type",
                  "framerate", "symbolName", "numFrames", "numLayers", "layers"},
                 {}},
            }),
            "");
}

// The labels stand in the file as Late at 2, then Early at 0, and come out ordered by frame.
// sortLabels gets them in reverse and returns 2 - 0 = 2; the length is 2 + 3 = 5 from the longer
// layer.
TEST(AtlasNames, ASymbolsInternalsReadByName) {
  const std::string layers =
      R"({"Layer_name": "a", "Frames": [{"index": 2, "duration": 3, "name": "Late", "elements": []}]},
         {"Layer_name": "b", "Frames": [{"index": 0, "duration": 2, "name": "Early", "elements": []}]})";
  auto lib = library(symbol("main", layers));
  auto clip = lib->createAnimation();
  EXPECT_EQ(tests::runScript(R"S(
    var s = clip.symbol;
    var labels = [for (l in s._frameLabels) l.name + "@" + l.frame].join(",");
    var order = s.sortLabels(s._frameLabels[1], s._frameLabels[0]);
    var set = s.set_type("movieclip") + " " + s.get_type() + " " + s.set_loopMode("playonce");
    var matrix = Type.getClassName(Type.getClass(Type.resolveClass("animateatlas.displayobject.SpriteSymbol").sMatrix));
    [labels, order, set, s.get_numFrames(), s.get_numLayers(), s._layers.length, clip.layers.length,
     s._library == lib, s._tempRect.width, s._zeroPoint.x, s._colorTransform, matrix].join(" ");
  )S",
                               {{"clip", Dynamic(static_cast<runtime::Object*>(clip.get()))},
                                {"lib", Dynamic(static_cast<runtime::Object*>(lib.get()))}}),
            "Early@0,Late@2 2 movieclip movieclip playonce 5 2 2 2 true 0 0 null openfl.geom.Matrix");
  // The script's set_type has to reach the native symbol and not a copy.
  EXPECT_EQ(clip->symbol->_type, "movieclip");
}

}  // namespace
