/*
 * Turns a texture atlas into plain frames by stepping through its animation and painting each step
 * into a separate bitmap. construct reads the JSON files and the sheet, builds a clip from them
 * and passes it to getFramesArray once for each label. getFramesArray moves the clip's root symbol
 * along, so the clip's current frame is state that baking changes. Each frame is walked twice,
 * first to measure it and then to draw it. The sheet's bitmap has to last until the final label is
 * baked, which is why it is disposed at the end.
 */
#include "animateatlas/AtlasFrameMaker.h"

#include <cmath>
#include <exception>
#include <limits>

#include "animateatlas/displayobject/SpriteAnimationLibrary.h"
#include "backend/ClientPrefs.h"
#include "backend/GameFiles.h"
#include "backend/Paths.h"
#include "backend/PlayStateView.h"
#include "backend/Records.h"
#include "flixel/FlxG.h"
#include "flixel/system/frontEnds/BitmapFrontEnd.h"
#include "runtime/ClassBuilder.h"
#include "runtime/LenientJsonReader.h"
#include "runtime/Trace.h"

namespace animateatlas {

using backend::Records;
using flixel::graphics::FlxGraphic;
using flixel::graphics::frames::FlxFrame;
using flixel::graphics::frames::FlxFramesCollection;
using runtime::Dynamic;
using runtime::Ref;

namespace {

// Removes the marks wherever they stand, not just at the front. The search resumes at the spot of
// the erasure, so two marks in a row both go.
std::string withoutByteOrderMarks(std::string text) {
  static const std::string bom = "\xEF\xBB\xBF";
  for (size_t at = text.find(bom); at != std::string::npos; at = text.find(bom, at)) text.erase(at, bom.size());
  return text;
}

// The part of the clip's space that its pictures cover, as (right, bottom) of the box
// from the origin; nothing drawn gives (0, 0).
std::pair<double, double> extent(const displayobject::SpriteSymbol& root) {
  // Minus infinity tells "no picture at all" from a picture that lies left of the origin. A
  // 10-wide picture moved by -50 gives a right edge of -40, which is returned as it is.
  double right = -std::numeric_limits<double>::infinity(), bottom = right;
  root.forEachPicture(root.transformMatrix, root.colorTransform,
                      [&](const openfl::display::BitmapData& picture, const openfl::geom::Matrix& m,
                          const openfl::geom::ColorTransform&) {
                        const double w = picture.width(), h = picture.height();
                        // All four corners count, because a matrix may turn or mirror the picture:
                        // mirrored in x, its (0, 0) corner becomes the rightmost one. Left and top
                        // are not measured, since the bitmap starts at the origin and cuts off
                        // whatever lies at negative coordinates.
                        for (auto [x, y] : {std::pair{0.0, 0.0}, {w, 0.0}, {0.0, h}, {w, h}}) {
                          right = std::max(right, m.transformX(x, y));
                          bottom = std::max(bottom, m.transformY(x, y));
                        }
                      });
  if (!std::isfinite(right)) return {0, 0};
  return {right, bottom};
}

}  // namespace

Ref<FlxGraphic> AtlasFrameMaker::getFlxGraphic(const std::string& path) {
  const std::string relative = "images/" + path + ".png";
  // A file in the mod folders wins over the game's own asset. The cache key is the file path in
  // the first case and the asset id in the second.
  std::string file = backend::Paths::modFolders(relative);
  std::string key = file;
  if (!backend::GameFiles::exists(file)) {
    key = backend::Paths::getPath(relative, "IMAGE");
    file = backend::Paths::fileOfAssetId(key);
    if (key.empty() || !backend::GameFiles::exists(file)) return nullptr;
  }
  auto bitmap = openfl::display::BitmapData::fromFile(file);
  return bitmap ? FlxGraphic::fromBitmapData(bitmap, false, key) : nullptr;
}

std::vector<Ref<FlxFrame>> AtlasFrameMaker::getFramesArray(displayobject::SpriteMovieClip& clip,
                                                           const std::string& label) {
  std::vector<Ref<openfl::display::BitmapData>> bitmaps;
  double sourceWidth = 0, sourceHeight = 0;
  clip.set_currentLabel(label);
  auto* root = clip.symbol.get();
  // The preferences may not exist yet; the bitmaps then keep their images.
  const bool toGpu = backend::ClientPrefs::data && backend::ClientPrefs::data->cacheOnGPU;
  // A null root or a negative start index skips the loop, and the result is an empty list.
  for (int i = clip.getFrame(label); root && i >= 0 && i < root->_numFrames; ++i) {
    root->set_currentFrame(i);
    // A label runs until the symbol reports another one. With one label at frames 0 to 2 and the
    // next from 3, baking the first stops at i = 3. The label is read after set_currentFrame
    // because it depends on the current frame.
    if (!(root->get_currentLabel() == Dynamic(label))) break;
    auto [right, bottom] = extent(*root);
    // The conversion drops fractions: an extent of 20.9 gives 20 pixels, and 0.6 gives 0, which
    // counts as empty.
    const int width = int(right), height = int(bottom);
    if (width <= 0 || height <= 0) {
      runtime::trace("Texture atlas: frame " + std::to_string(i) + " of \"" + label +
                     "\" draws nothing inside its box; it is left out");
      // A frame left out uses up no number, since names come from positions in bitmaps. If the
      // second of three is skipped, the others become label + "0" and label + "1".
      continue;
    }
    auto bitmap = runtime::make<openfl::display::BitmapData>(width, height, true, 0);
    root->forEachPicture(root->transformMatrix, root->colorTransform,
                         [&](const openfl::display::BitmapData& picture, const openfl::geom::Matrix& m,
                             const openfl::geom::ColorTransform& ct) { bitmap->draw(picture, &m, &ct); });
    // Must follow the drawing, which works on the image given up here.
    if (toGpu) bitmap->disposeImage();
    // The first bitmap kept sets the source size for the whole label. If it is 20 x 30 and a later
    // one 50 x 40, the later frame keeps its own rectangle but still reports a source size of 20 x
    // 30.
    if (bitmaps.empty()) {
      sourceWidth = width;
      sourceHeight = height;
    }
    bitmaps.push_back(bitmap);
  }
  std::vector<Ref<FlxFrame>> frames;
  for (size_t n = 0; n < bitmaps.size(); ++n) {
    auto graphic = FlxGraphic::fromBitmapData(bitmaps[n], false, "");
    auto frame = runtime::make<FlxFrame>(graphic);
    frame->name = label + std::to_string(n);
    frame->sourceSize->set(sourceWidth, sourceHeight);
    frame->frame->set(0, 0, bitmaps[n]->width(), bitmaps[n]->height());
    frames.push_back(frame);
  }
  return frames;
}

Ref<FlxFramesCollection> AtlasFrameMaker::construct(const std::string& key,
                                                    const std::optional<std::vector<std::string>>& wanted,
                                                    bool noAntialiasing) {
  const std::string folder = "images/" + key;
  // The presence of this file alone marks the refused format, so it is tested before anything is
  // read.
  if (backend::Paths::fileExists(folder + "/spritemap1.json", "TEXT")) {
    const std::string message = "Only Spritemaps made with Adobe Animate 2018 are supported";
    backend::PlayStateView::current().addTextToDebug(message, int(0xFFFF0000));
    runtime::trace(message);
    return nullptr;
  }
  // Declared outside the try because baking needs them afterwards; holding the library here also
  // keeps it alive while its clip is in use.
  Ref<FlxGraphic> sheet;
  Ref<displayobject::SpriteAnimationLibrary> library;
  Ref<displayobject::SpriteMovieClip> clip;
  try {
    auto animationText = backend::Paths::getTextFromFile(folder + "/Animation.json");
    auto atlasText = backend::Paths::getTextFromFile(folder + "/spritemap.json");
    sheet = getFlxGraphic(key + "/spritemap");
    // A missing file is reported here by name, apart from files that exist but cannot be parsed,
    // which end in the catch below.
    if (!animationText || !atlasText || !sheet) {
      runtime::trace("Texture atlas " + folder + " lacks Animation.json, spritemap.json or spritemap.png");
      return nullptr;
    }
    Dynamic animation = runtime::LenientJsonReader::read(*animationText, folder + "/Animation.json");
    // Only the spritemap text is stripped of byte order marks; the animation text goes to the
    // reader unchanged.
    Dynamic atlas = runtime::LenientJsonReader::read(withoutByteOrderMarks(*atlasText), folder + "/spritemap.json");
    library = runtime::make<displayobject::SpriteAnimationLibrary>(animation, atlas, sheet->bitmap);
    clip = library->createAnimation(noAntialiasing);
  } catch (const std::exception& e) {
    runtime::trace("Texture atlas " + folder + " could not be read: " + e.what());
    return nullptr;
  }
  // An absent list means every label of the clip, whereas an empty list is taken at its word and
  // gives an empty collection.
  std::vector<std::string> labels = wanted ? *wanted : clip->getFrameLabels();
  std::string listed = "[";
  for (size_t i = 0; i < labels.size(); ++i) listed += (i ? "," : "") + labels[i];
  runtime::trace("Creating: " + listed + "]");

  auto collection = runtime::make<FlxFramesCollection>(sheet);
  // A label listed twice is baked twice, but the names of the second set already exist, so the
  // first set stays.
  for (const std::string& label : labels)
    for (const auto& frame : getFramesArray(*clip, label))
      if (!collection->exists(frame->name)) collection->pushFrame(frame);
  // The baked frames draw from their own pictures; the sheet is let go, and taken out of
  // the cache so a later load of the same atlas reads it anew.
  flixel::FlxG::bitmap().remove(sheet.get());
  if (sheet->bitmap) sheet->bitmap->dispose();
  return collection;
}

}  // namespace animateatlas

VORTA_REGISTER(animateatlas::AtlasFrameMaker, "animateatlas.AtlasFrameMaker",
               flixel::graphics::frames::FlxFramesCollection) {
  using animateatlas::AtlasFrameMaker;
  using runtime::Dynamic;
  // Under the script name "_excludeArray" goes the list of labels to bake, not of labels to leave
  // out.
  b.ctor<const runtime::Ref<flixel::graphics::FlxGraphic>&>(runtime::arg("parent") = nullptr)
      .staticMethod("construct", &AtlasFrameMaker::construct, runtime::arg("key"),
                    runtime::arg("_excludeArray") = nullptr, runtime::arg("noAntialiasing") = false)
      .staticMethod("getFlxGraphic", [](std::string path) { return AtlasFrameMaker::getFlxGraphic(path); })
      .staticMethod("getFramesArray", [](Dynamic clip, std::string label) -> Dynamic {
        // A value that is not a clip gives an empty array, not null.
        auto* c = clip.as<animateatlas::displayobject::SpriteMovieClip>();
        auto list = runtime::make<runtime::Array>();
        if (c)
          for (auto& f : AtlasFrameMaker::getFramesArray(*c, label)) list->items.emplace_back(f);
        return Dynamic(list);
      });
}
