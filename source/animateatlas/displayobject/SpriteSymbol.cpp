/*
 * Composes one instance of an atlas symbol: for the current frame it finds each layer's keyframe
 * and makes the layer's children match the keyframe's elements. Setting a frame leads through
 * update to updateLayer, which takes children from the library, sets matrix, picture, colour, loop
 * mode and type on them, and gives graphic children their frame, composing them in turn. Children
 * no longer wanted go back to the library's pools. nextFrame and prevFrame also step nested
 * movieclips, which keep their own time. forEachPicture then walks the composed tree for drawing.
 * The timeline data is shared by the instances of a symbol, while frame, children and picture
 * belong to one instance.
 */
#include "animateatlas/displayobject/SpriteSymbol.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "animateatlas/displayobject/SpriteAnimationLibrary.h"
#include "backend/Records.h"
#include "runtime/Anon.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ScriptError.h"
#include "runtime/Trace.h"

namespace animateatlas::displayobject {

using backend::Records;
using runtime::Dynamic;

namespace {

// Symbols that place themselves (or each other in a ring) would compose without end;
// nesting deeper than any real export stops with a trace line.
constexpr int kMaxNesting = 32;
// One depth counter for all symbols, since the nesting to be limited runs through many instances.
// update raises it on the way down and lowers it on the way back.
int& nesting() {
  static int depth = 0;
  return depth;
}

runtime::ArrayBase* layersOf(const Dynamic& data) {
  return Records::get(Records::get(data, "TIMELINE"), "LAYERS").as<runtime::ArrayBase>();
}

// A value that is present but not a number counts as missing and gives the fallback.
double number(const Dynamic& record, const char* key, double fallback) {
  Dynamic v = Records::get(record, key);
  return v.isNumber() ? v.toFloat() : fallback;
}

// A missing field reads as 0, and a fraction is cut off towards zero.
int intField(const Dynamic& record, const char* key) { return int(number(record, key, 0)); }

}  // namespace

bool SpriteSymbol::isValidType(const std::string& t) { return t == "graphic" || t == "movieclip" || t == "button"; }
bool SpriteSymbol::isValidLoopMode(const std::string& m) {
  return m == "loop" || m == "playonce" || m == "singleframe";
}

// Reads the sizes and labels, and gives each layer a FrameMap that leads from a frame number
// straight to its keyframe. The map is stored in the symbol's data, so the first instance pays for
// it and later ones find it there. The display layers are not made here; make does that next.
SpriteSymbol::SpriteSymbol(const Dynamic& data, SpriteAnimationLibrary* library,
                           const runtime::Ref<openfl::display::BitmapData>& texture)
    : _data(data), _library(library), _texture(texture) {
  auto* layers = layersOf(data);
  _numLayers = layers ? layers->length() : 0;
  _numFrames = getNumFrames();
  collectLabels();
  _symbolName = Records::text(data, "SYMBOL_name");
  for (int l = 0; l < _numLayers; ++l) {
    Dynamic layer = layers->at(l);
    // The maps of a symbol are filled together in this loop, so finding one on a layer means they
    // are already there.
    if (!Records::get(layer, "FrameMap").isNull()) break;
    auto map = runtime::make<runtime::Array>();
    if (auto* frames = Records::get(layer, "Frames").as<runtime::ArrayBase>()) {
      for (int k = 0; k < frames->length(); ++k) {
        Dynamic keyframe = frames->at(k);
        const int index = intField(keyframe, "index"), duration = intField(keyframe, "duration");
        // A keyframe with index 3 and duration 2 fills slots 3 and 4. Where two keyframes overlap
        // the later one wins, and slots below 0 are skipped.
        for (int f = index; f < index + duration; ++f)
          if (f >= 0) map->setAt(f, keyframe);
      }
    }
    if (layer.asObject()) layer.asObject()->setField("FrameMap", Dynamic(map));
  }
}

// Use this rather than the constructor: without createLayers the _layers list stays empty and
// update has nothing to compose.
runtime::Ref<SpriteSymbol> SpriteSymbol::make(const Dynamic& data, SpriteAnimationLibrary* library,
                                              const runtime::Ref<openfl::display::BitmapData>& texture) {
  auto symbol = runtime::make<SpriteSymbol>(data, library, texture);
  symbol->createLayers();
  return symbol;
}

// A layer's length is the index of its first keyframe plus the sum of its durations, and the
// longest layer counts: one keyframe at 4 lasting 3 gives 7. The result is at least 1, which keeps
// the modulo in set_currentFrame defined for an empty symbol.
int SpriteSymbol::getNumFrames() const {
  int longest = 0;
  auto* layers = layersOf(_data);
  for (int l = 0; layers && l < layers->length(); ++l) {
    auto* frames = Records::get(layers->at(l), "Frames").as<runtime::ArrayBase>();
    if (!frames || frames->length() == 0) continue;
    int length = intField(frames->at(0), "index");
    for (int k = 0; k < frames->length(); ++k) length += intField(frames->at(k), "duration");
    longest = std::max(longest, length);
  }
  return longest == 0 ? 1 : longest;
}

runtime::Ref<openfl::geom::Matrix> SpriteSymbol::sMatrix = runtime::make<openfl::geom::Matrix>();

// Collects the named keyframes of all layers and orders them by frame, which get_currentLabel and
// getNextLabel need. The sort is stable, so labels on the same frame stay in layer order, bottom
// layer first.
void SpriteSymbol::collectLabels() {
  _frameLabels.clear();
  auto* layers = layersOf(_data);
  for (int l = 0; layers && l < layers->length(); ++l) {
    auto* frames = Records::get(layers->at(l), "Frames").as<runtime::ArrayBase>();
    for (int k = 0; frames && k < frames->length(); ++k) {
      Dynamic name = Records::get(frames->at(k), "name");
      if (!name.isNull()) _frameLabels.emplace_back(name.toString(), intField(frames->at(k), "index"));
    }
  }
  std::stable_sort(_frameLabels.begin(), _frameLabels.end(),
                   [](const auto& a, const auto& b) { return a.second < b.second; });
}

void SpriteSymbol::createLayers() {
  if (layersMade_) throw runtime::ScriptError("You must not call this twice");
  layersMade_ = true;
  // A symbol with one layer, or none like the picture placeholder, serves as its own layer, and
  // its children hang directly on it. Code that walks _layers must expect to meet the symbol
  // itself there.
  if (_numLayers <= 1) {
    _layers.push_back(this);
    return;
  }
  auto* layers = layersOf(_data);
  for (int l = 0; l < _numLayers; ++l) {
    // _layers holds plain pointers; the containers stay alive as children of this symbol. Taking
    // one out of the symbol would leave its pointer in _layers behind.
    auto container = runtime::make<openfl::display::Sprite>();
    container->name = Records::text(layers->at(l), "Layer_name");
    addChild(container.get());
    _layers.push_back(container.get());
  }
}

// With 7 frames, 9 becomes 2 when looping and 6 in playonce, and -1 becomes 6 in each mode. The
// return value is the argument after the wrap from below, not the stored frame: for 9 it is 9.
int SpriteSymbol::set_currentFrame(int value) {
  const int n = _numFrames;
  // Needed before the loop below, which would never end on a negative value with a length of 0.
  // _numFrames can be written by scripts, so getNumFrames alone does not rule that out.
  if (n <= 0) throw runtime::ScriptError("Mod by 0 Error.");
  while (value < 0) value += n;
  _currentFrame = _loopMode == "playonce" ? std::clamp(value, 0, n - 1) : std::abs(value % n);
  // Composing is skipped when this frame is already on show, so setting the same frame again costs
  // little. After reset the composed frame is -1, which matches no frame and forces the work.
  if (_currentFrame != _composedFrame) update();
  return value;
}

// Gives the last label at or before the current frame: with Early at 0 and Late at 2, frame 1
// reads Early and frame 3 reads Late. Ahead of the first label it still gives the first one. Null
// means there are no labels.
Dynamic SpriteSymbol::get_currentLabel() const {
  if (_frameLabels.empty()) return Dynamic();
  std::string current = _frameLabels[0].first;
  for (size_t i = 1; i < _frameLabels.size() && _frameLabels[i].second <= _currentFrame; ++i)
    current = _frameLabels[i].first;
  return Dynamic(current);
}

// Checks the name and throws on an unknown one, unlike setType, which takes the type from the
// atlas data as it stands.
void SpriteSymbol::set_type(const std::string& value) {
  if (!isValidType(value)) throw runtime::ScriptError("Invalid symbol type: " + value);
  _type = value;
}

void SpriteSymbol::set_loopMode(const std::string& value) {
  if (!isValidLoopMode(value)) throw runtime::ScriptError("Invalid loop mode: " + value);
  _loopMode = value;
}

// Prepares an instance for its pool. Loop mode, colour and picture stay as they were, because
// updateLayer sets them on each placement. The display children stay too, until the next composing
// brings them in line.
void SpriteSymbol::reset() {
  transformMatrix.identity();
  alpha = 1;
  _currentFrame = 0;
  _composedFrame = -1;
}

// Composes the current frame on all layers, even if it is on show already; set_currentFrame does
// the check for that.
void SpriteSymbol::update() {
  if (nesting() >= kMaxNesting) {
    runtime::trace("Texture atlas: symbol \"" + _symbolName + "\" nests deeper than " + std::to_string(kMaxNesting) +
                   " levels (does it place itself?); the rest is not drawn");
    return;
  }
  ++nesting();
  for (int l = 0; l < int(_layers.size()); ++l) updateLayer(l);
  --nesting();
  // Reached only after real composing. A symbol stopped by the nesting limit keeps its old mark,
  // so setting the frame again tries once more.
  _composedFrame = _currentFrame;
}

openfl::display::DisplayObjectContainer* SpriteSymbol::getLayer(int index) const {
  return index >= 0 && index < int(_layers.size()) ? _layers[size_t(index)] : nullptr;
}

Dynamic SpriteSymbol::getLayerData(int index) const {
  auto* layers = layersOf(_data);
  return layers ? layers->at(index) : Dynamic();
}

// Gives null where the layer has no keyframe at that frame, and updateLayer then clears the layer.
Dynamic SpriteSymbol::getFrameData(int layerIndex, int frame) const {
  auto* map = Records::get(getLayerData(layerIndex), "FrameMap").as<runtime::ArrayBase>();
  return map ? map->at(frame) : Dynamic();
}

void SpriteSymbol::returnChild(openfl::display::DisplayObjectContainer& layer, int index) {
  // The reference keeps the child alive between leaving the layer and entering the pool. A child
  // that is not a symbol is just released.
  runtime::Ref<openfl::display::DisplayObject> child = layer.removeChildAt(index);
  if (auto* symbol = dynamic_cast<SpriteSymbol*>(child.get()); symbol && _library) _library->putSymbol(symbol);
}

// Matches element i of the keyframe with child i of the layer. A child of the wanted symbol is
// kept and given new settings; otherwise it is exchanged through the library's pools, so playing
// on rarely has to build instances.
void SpriteSymbol::updateLayer(int layerIndex) {
  openfl::display::DisplayObjectContainer* layer = getLayer(layerIndex);
  if (!layer || !_library) return;
  Dynamic keyframe = getFrameData(layerIndex, _currentFrame);
  auto* elements = Records::get(keyframe, "elements").as<runtime::ArrayBase>();
  // Without a keyframe or elements this is 0, and the loop at the end then returns the layer's
  // remaining children.
  const int count = elements ? elements->length() : 0;
  // The sheet picture is held apart from the children, so children are symbols only.
  for (int i = 0; i < count; ++i) {
    Dynamic instance = Records::get(elements->at(i), "SYMBOL_Instance");
    if (instance.isNull()) continue;
    std::string wanted = Records::text(instance, "SYMBOL_name");
    // A symbol missing from the library becomes the placeholder, which stays blank if the element
    // has no picture, so one bad name does not stop the composing.
    if (!_library->hasSymbol(wanted)) wanted = SpriteAnimationLibrary::BITMAP_SYMBOL_NAME;
    auto* old = layer->numChildren() > i ? dynamic_cast<SpriteSymbol*>(layer->getChildAt(i)) : nullptr;
    SpriteSymbol* child = old;
    if (!old || old->_symbolName != wanted) {
      // The old child leaves first so that the new one can take exactly its index; the order of
      // the children is the drawing order.
      if (layer->numChildren() > i) returnChild(*layer, i);
      runtime::Ref<SpriteSymbol> taken = _library->getSymbol(wanted);
      layer->addChildAt(taken.get(), i);
      child = taken.get();
    }
    child->setTransformationMatrix(Records::get(instance, "Matrix3D"));
    child->setBitmap(Records::get(instance, "bitmap"));
    child->setColor(Records::get(instance, "color"));
    // Loop mode and type have to be set before the frame is worked out, as both are read below.
    child->setLoop(Records::get(instance, "loop"));
    child->setType(Records::get(instance, "symbolType"));
    // A graphic has no time of its own: its frame follows from how long the parent's keyframe has
    // been showing. Other types are not touched here and move through moveMovieclip_MovieClips.
    if (child->_type == "graphic") {
      const int firstFrame = intField(instance, "firstFrame");
      const int age = _currentFrame - intField(keyframe, "index");
      const int n = child->_numFrames;
      // With firstFrame 1 and a keyframe from frame 10, parent frame 13 gives 1 + 3 = 4. A looping
      // child of 4 frames wraps that to 0. In playonce the 4 is passed on, and set_currentFrame
      // limits it to 3.
      int frame = firstFrame + age;
      if (child->_loopMode == "singleframe")
        frame = firstFrame;
      else if (child->_loopMode == "loop" && n > 0)
        frame = (firstFrame + age) % n;
      child->set_currentFrame(frame);
    }
  }
  while (layer->numChildren() > count) returnChild(*layer, count);
}

// The own frame moves first, so the walk that follows meets the children placed for the new frame.
// A symbol in singleframe mode skips its own step here, but the movieclips inside it still run.
void SpriteSymbol::nextFrame() {
  if (_loopMode != "singleframe") set_currentFrame(_currentFrame + 1);
  moveMovieclip_MovieClips(1);
}

void SpriteSymbol::prevFrame() {
  if (_loopMode != "singleframe") set_currentFrame(_currentFrame - 1);
  moveMovieclip_MovieClips(-1);
}

// Steps this symbol if it is a movieclip and goes on into its children whatever its type, so a
// movieclip inside a graphic is reached too. A direction of -1 steps back.
void SpriteSymbol::moveMovieclip_MovieClips(int direction) {
  if (_type == "movieclip") set_currentFrame(_currentFrame + direction);
  for (auto* layer : _layers)
    for (int i = 0; i < layer->numChildren(); ++i)
      if (auto* child = dynamic_cast<SpriteSymbol*>(layer->getChildAt(i))) child->moveMovieclip_MovieClips(direction);
}

// Where several keyframes share a name, the earliest frame is found, as the labels are ordered by
// frame. An unknown label gives -1.
int SpriteSymbol::getFrame(const std::string& label) const {
  for (const auto& [name, frame] : _frameLabels)
    if (name == label) return frame;
  return -1;
}

std::vector<std::string> SpriteSymbol::getFrameLabels() const {
  std::vector<std::string> names;
  for (const auto& [name, frame] : _frameLabels) names.push_back(name);
  return names;
}

// Looks for the first label on a later frame and wraps to the first label when there is none. Null
// starts from the current label, and an unknown label counts as frame -1, so a first label at 0 is
// its successor. Other labels on the starting frame are passed over.
Dynamic SpriteSymbol::getNextLabel(const Dynamic& label) const {
  if (_frameLabels.empty()) return Dynamic();
  const std::string from = label.isNull() ? get_currentLabel().toString() : label.toString();
  const int start = getFrame(from);
  for (const auto& [name, frame] : _frameLabels)
    if (frame > start) return Dynamic(name);
  return Dynamic(_frameLabels[0].first);
}

// Takes the flat part of a 4 by 4 record: m00, m01, m10 and m11 for scale and turn, m30 and m31
// for the shift. A missing entry reads as 0. The matrix is written only if a value differs.
void SpriteSymbol::setTransformationMatrix(const Dynamic& m) {
  const double a = number(m, "m00", 0), b = number(m, "m01", 0), c = number(m, "m10", 0), d = number(m, "m11", 0),
               tx = number(m, "m30", 0), ty = number(m, "m31", 0);
  const auto& t = transformMatrix;
  if (t.a != a || t.b != b || t.c != c || t.d != d || t.tx != tx || t.ty != ty)
    transformMatrix.setTo(a, b, c, d, tx, ty);
}

// Shows one sprite of the sheet as this symbol's own picture, or hides it on null or an unknown
// name. Hiding keeps the cut-out bitmap, so showing the same sprite again needs no new copy.
void SpriteSymbol::setBitmap(const Dynamic& sprite) {
  if (sprite.isNull()) {
    _bitmapShown = false;
    return;
  }
  Dynamic data = _library ? _library->getSpriteData(Records::get(sprite, "name").toString()) : Dynamic();
  if (data.isNull()) {
    runtime::trace("Texture atlas: no sprite named \"" + Records::get(sprite, "name").toString() +
                   "\" in the sprite map");
    _bitmapShown = false;
    return;
  }
  const double x = number(data, "x", 0), y = number(data, "y", 0), w = number(data, "w", 0), h = number(data, "h", 0);
  // _tempRect remembers which part of the sheet _bitmap holds. Sprite changes with the same
  // rectangle keep the pixels, and just the placing below is worked out again.
  if (!_bitmap || _tempRect.x != x || _tempRect.y != y || _tempRect.width != w || _tempRect.height != h) {
    _bitmap = runtime::make<openfl::display::BitmapData>(std::max(0, int(w)), std::max(0, int(h)), true, 0);
    _tempRect = openfl::geom::Rectangle(x, y, w, h);
    if (_texture) _bitmap->copyPixels(*_texture, _tempRect, 0, 0);
  }
  Dynamic position = Records::get(sprite, "Position");
  const double px = number(position, "x", 0), py = number(position, "y", 0);
  // For a stored width of 10 at position (5, 6), the corner (0, 0) lands at (5, 16) and (10, 0) at
  // (5, 6). Without the added width the picture would lie above its position.
  if (Records::get(data, "rotated").truthy())
    _bitmapMatrix.setTo(0, -1, 1, 0, px, py + w);  // a quarter turn back: stored (x, y) lands at (px + y, py + w - x)
  else
    _bitmapMatrix.setTo(1, 0, 0, 1, px, py);
  _bitmapShown = true;
}

// Starts from a neutral transform each time, so null removes the tint left from an earlier
// placement. The keys are read exactly as spelled here: AlphaOffset and RedMultiplier begin with a
// capital, the others do not.
void SpriteSymbol::setColor(const Dynamic& color) {
  openfl::geom::ColorTransform ct;
  if (!color.isNull()) {
    ct.redOffset = number(color, "redOffset", 0);
    ct.greenOffset = number(color, "greenOffset", 0);
    ct.blueOffset = number(color, "blueOffset", 0);
    ct.alphaOffset = number(color, "AlphaOffset", 0);
    ct.redMultiplier = number(color, "RedMultiplier", 1);
    ct.greenMultiplier = number(color, "greenMultiplier", 1);
    ct.blueMultiplier = number(color, "blueMultiplier", 1);
    ct.alphaMultiplier = number(color, "alphaMultiplier", 1);
  }
  colorTransform = ct;
}

// Null means looping. The text is not checked: a mode other than the known three makes
// set_currentFrame wrap as for a loop.
void SpriteSymbol::setLoop(const Dynamic& mode) { _loopMode = mode.isNull() ? "loop" : mode.toString(); }

// Null keeps the type the instance already has, while a null loop mode falls back to a default.
void SpriteSymbol::setType(const Dynamic& type) {
  if (!type.isNull()) _type = type.toString();
}

// Visits the pictures from back to front: the symbol's own first, then the children layer by
// layer, bottom layer first. The symbol's own matrix and colour are not applied here but by its
// parent's pass, so whoever starts the walk includes them for the root. It draws what was last
// composed and changes nothing.
void SpriteSymbol::forEachPicture(const openfl::geom::Matrix& toTarget, const openfl::geom::ColorTransform& colour,
                                  const PictureVisitor& visit) const {
  if (_bitmapShown && _bitmap) {
    openfl::geom::Matrix m = _bitmapMatrix;
    // concat applies the given matrix after the present one, so a point goes through the picture's
    // placing first and the outer matrix second.
    m.concat(toTarget);
    visit(*_bitmap, m, colour);
  }
  for (auto* layer : _layers)
    for (int i = 0; i < layer->numChildren(); ++i) {
      auto* child = dynamic_cast<SpriteSymbol*>(layer->getChildAt(i));
      if (!child) continue;
      openfl::geom::Matrix m = child->transformMatrix;
      m.concat(toTarget);
      openfl::geom::ColorTransform ct = child->colorTransform;
      // Colours combine in the same order as the matrices, the child's own first and then what
      // surrounds it.
      ct.concat(colour);
      child->forEachPicture(m, ct, visit);
    }
}

}  // namespace animateatlas::displayobject

namespace {
// A frame label as scripts see it.
runtime::Dynamic frameLabel(const std::string& name, int frame) {
  auto label = runtime::make<runtime::Anon>();
  label->setField("name", runtime::Dynamic(name));
  label->setField("frame", runtime::Dynamic(frame));
  return runtime::Dynamic(label);
}
}  // namespace

VORTA_REGISTER(animateatlas::displayobject::SpriteSymbol, "animateatlas.displayobject.SpriteSymbol",
               openfl::display::Sprite) {
  using animateatlas::displayobject::SpriteAnimationLibrary;
  using animateatlas::displayobject::SpriteSymbol;
  using runtime::Dynamic;
  // Scripts also construct through make, so their symbols have layers, and calling createLayers on
  // them throws.
  b.ctor(&SpriteSymbol::make, runtime::arg("data"), runtime::arg("library"), runtime::arg("texture"))
      .prop("currentFrame", &SpriteSymbol::get_currentFrame, &SpriteSymbol::set_currentFrame)
      .prop("currentLabel", &SpriteSymbol::get_currentLabel)
      .prop(
          "type", [](SpriteSymbol& s) { return s._type; }, &SpriteSymbol::set_type)
      .prop(
          "loopMode", [](SpriteSymbol& s) { return s._loopMode; }, &SpriteSymbol::set_loopMode)
      .prop("symbolName", [](SpriteSymbol& s) { return s._symbolName; })
      .prop("numLayers", [](SpriteSymbol& s) { return s._numLayers; })
      .prop("numFrames", [](SpriteSymbol& s) { return s._numFrames; })
      .field("_data", &SpriteSymbol::_data)
      .field("_symbolName", &SpriteSymbol::_symbolName)
      .field("_type", &SpriteSymbol::_type)
      .field("_loopMode", &SpriteSymbol::_loopMode)
      .field("_currentFrame", &SpriteSymbol::_currentFrame)
      .field("_composedFrame", &SpriteSymbol::_composedFrame)
      .field("_numFrames", &SpriteSymbol::_numFrames)
      .field("_numLayers", &SpriteSymbol::_numLayers)
      .field("_texture", &SpriteSymbol::_texture)
      .field("smoothing", &SpriteSymbol::smoothing)
      .method("reset", &SpriteSymbol::reset)
      .method("update", &SpriteSymbol::update)
      .method("updateLayer", &SpriteSymbol::updateLayer)
      .method("nextFrame", &SpriteSymbol::nextFrame)
      .method("prevFrame", &SpriteSymbol::prevFrame)
      .method("moveMovieclip_MovieClips",
              [](SpriteSymbol& s, Dynamic d) { s.moveMovieclip_MovieClips(d.isNull() ? 1 : d.toInt()); })
      .method("getFrame", &SpriteSymbol::getFrame)
      .method("getFrameLabels", [](SpriteSymbol& s) { return backend::Records::stringList(s.getFrameLabels()); })
      .method("getNextLabel", [](SpriteSymbol& s, Dynamic label) { return s.getNextLabel(label); })
      .method("getLayer", [](SpriteSymbol& s, int i) { return Dynamic(s.getLayer(i)); })
      .method("getLayerData", &SpriteSymbol::getLayerData)
      .method("getFrameData", &SpriteSymbol::getFrameData)
      .method("getTexture", [](SpriteSymbol& s) { return s._texture; })
      .method("getNumFrames", &SpriteSymbol::getNumFrames)
      .method("setTransformationMatrix", &SpriteSymbol::setTransformationMatrix)
      .method("setBitmap", &SpriteSymbol::setBitmap)
      .method("setColor", &SpriteSymbol::setColor)
      .method("setFilterData", [](SpriteSymbol&, Dynamic) {})
      .method("setLoop", &SpriteSymbol::setLoop)
      .method("setType", &SpriteSymbol::setType)
      .method("createLayers", &SpriteSymbol::createLayers)
      .prop(
          "_library", [](SpriteSymbol& s) { return Dynamic(static_cast<runtime::Object*>(s._library)); },
          [](SpriteSymbol& s, Dynamic v) { s._library = v.as<SpriteAnimationLibrary>(); })
      .field("_bitmap", &SpriteSymbol::_bitmap)
      .prop(
          "_frameLabels",
          [](SpriteSymbol& s) {
            // Built anew on each read from the native pairs. To change the labels a script has to
            // assign a whole list, as edits to this one are not seen by the symbol.
            auto list = runtime::make<runtime::Array>();
            for (const auto& [name, frame] : s._frameLabels) list->push(frameLabel(name, frame));
            return list;
          },
          [](SpriteSymbol& s, Dynamic v) {
            // The list is taken in the order given. get_currentLabel and getNextLabel count on
            // ascending frames, so it should come sorted by frame, for example with sortLabels.
            s._frameLabels.clear();
            if (auto* list = v.as<runtime::ArrayBase>())
              for (int i = 0; i < list->length(); ++i)
                s._frameLabels.emplace_back(backend::Records::text(list->at(i), "name"),
                                            backend::Records::get(list->at(i), "frame").toInt());
          })
      .prop("_layers",
            [](SpriteSymbol& s) {
              // A new list on each read, so changes to it do not reach _layers.
              auto list = runtime::make<runtime::Array>();
              for (auto* layer : s._layers) list->push(Dynamic(static_cast<runtime::Object*>(layer)));
              return list;
            })
      .prop(
          "_tempRect",
          [](SpriteSymbol& s) {
            const auto& r = s._tempRect;
            // Hands out a copy of the rectangle; a script that wants to change it assigns one
            // back. A value that is not a Rectangle is ignored. Assigning a different one makes
            // the next setBitmap cut its sprite afresh, since the comparison there fails.
            return runtime::make<openfl::geom::Rectangle>(r.x, r.y, r.width, r.height);
          },
          [](SpriteSymbol& s, Dynamic v) {
            if (auto* r = v.as<openfl::geom::Rectangle>()) {
              s._tempRect.x = r->x;
              s._tempRect.y = r->y;
              s._tempRect.width = r->width;
              s._tempRect.height = r->height;
            }
          })
      .prop("_zeroPoint", [](SpriteSymbol&) { return runtime::make<openfl::geom::Point>(); })
      .field("_colorTransform", &SpriteSymbol::_colorTransform)
      .field("filterHelper", &SpriteSymbol::filterHelper)
      .method("_getFrameLabels", &SpriteSymbol::_getFrameLabels)
      .method("sortLabels",
              [](SpriteSymbol&, Dynamic a, Dynamic b) {
                // Works as a sort comparison: below 0 when a comes first, 0 on the same frame and
                // above 0 when b comes first.
                return backend::Records::get(a, "frame").toInt() - backend::Records::get(b, "frame").toInt();
              })
      .method("get_currentFrame", &SpriteSymbol::get_currentFrame)
      .method("set_currentFrame", &SpriteSymbol::set_currentFrame)
      .method("get_currentLabel", &SpriteSymbol::get_currentLabel)
      .method("get_type", [](SpriteSymbol& s) { return s._type; })
      .method("set_type",
              [](SpriteSymbol& s, std::string t) {
                // Throws on an invalid type before returning; otherwise the script gets back the
                // value it passed in.
                s.set_type(t);
                return t;
              })
      .method("get_loopMode", [](SpriteSymbol& s) { return s._loopMode; })
      .method("set_loopMode",
              [](SpriteSymbol& s, std::string m) {
                s.set_loopMode(m);
                return m;
              })
      .method("get_symbolName", [](SpriteSymbol& s) { return s._symbolName; })
      .method("get_numLayers", [](SpriteSymbol& s) { return s._numLayers; })
      .method("get_numFrames", [](SpriteSymbol& s) { return s._numFrames; })
      .staticField("sMatrix", &SpriteSymbol::sMatrix);
}
