/*
 * Turns the parsed JSON of an animation and its sprite map into lookup tables, and lends out
 * symbol instances built from them. Construction fills _symbolData and then _atlas, rewriting the
 * timelines in place on the way, so that instances made later read data that is ready to draw.
 * Root symbols for createAnimation and nested ones placed by a parent symbol both come from
 * getSymbol, which takes an instance from the pool of that name or builds one. putSymbol brings it
 * back, rewound to frame 0. Instances point back to the library, so the destructor detaches those
 * lying in pools.
 */
#include "animateatlas/displayobject/SpriteAnimationLibrary.h"

#include <algorithm>
#include <cctype>

#include "animateatlas/displayobject/SpriteMovieClip.h"
#include "animateatlas/displayobject/SpriteSymbol.h"
#include "backend/Records.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ScriptError.h"
#include "runtime/StringTools.h"

namespace animateatlas::displayobject {

using backend::Records;
using runtime::Dynamic;

namespace {

// Builds fields m00 to m33, with 1 where row equals column and 0 elsewhere. The names must match
// the keys SpriteSymbol::setTransformationMatrix reads, since an entry missing there counts as 0.
Dynamic identityMatrix3D() {
  auto m = runtime::make<runtime::Anon>();
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col)
      m->setField("m" + std::to_string(row) + std::to_string(col), Dynamic(row == col ? 1 : 0));
  return Dynamic(m);
}

// The returned list belongs to the owner's record, so changes made through it change the atlas
// data itself; preprocessSymbolData relies on that.
runtime::ArrayBase& requireList(const Dynamic& owner, const char* key, const std::string& where) {
  auto* list = Records::get(owner, key).as<runtime::ArrayBase>();
  if (!list) throw runtime::ScriptError("Texture atlas: " + where + " has no \"" + key + "\" list");
  return *list;
}

Dynamic object(std::initializer_list<std::pair<const char*, Dynamic>> fields) {
  auto o = runtime::make<runtime::Anon>();
  for (auto& [k, v] : fields) o->setField(k, v);
  return Dynamic(o);
}

}  // namespace

Dynamic SpriteAnimationLibrary::STD_MATRIX3D_DATA = identityMatrix3D();

// The animation data goes first, so a file without a dictionary or main animation throws before
// the sprite map is looked at.
SpriteAnimationLibrary::SpriteAnimationLibrary(const Dynamic& animationData, const Dynamic& atlasData,
                                               const runtime::Ref<openfl::display::BitmapData>& texture) {
  parseAnimationData(animationData);
  parseAtlasData(atlasData);
  _texture = texture;
}

SpriteAnimationLibrary::~SpriteAnimationLibrary() {
  // Pooled instances point back here; they go with the library.
  for (const auto& [name, pool] : _symbolPool->entries())
    if (auto* list = pool.as<runtime::ArrayBase>())
      for (int i = 0; i < list->length(); ++i)
        if (auto* s = list->at(i).as<SpriteSymbol>()) s->detachLibrary();
}

// Edits the symbol's record in place and returns the same record. It may run again on a record
// already done: the layer flip is guarded by a flag, and a wrapped element no longer has the
// ATLAS_SPRITE_instance field that the second pass looks for.
Dynamic SpriteAnimationLibrary::preprocessSymbolData(const Dynamic& symbol) {
  const std::string name = Records::text(symbol, "SYMBOL_name");
  Dynamic timeline = Records::get(symbol, "TIMELINE");
  runtime::ArrayBase& layers = requireList(timeline, "LAYERS", "symbol \"" + name + "\"");
  // The file lists the top layer first, while SpriteSymbol adds its containers in list order,
  // later ones above earlier ones. The mark is kept in the timeline, because a second flip would
  // turn the drawing order back.
  if (!(Records::get(timeline, "sortedForRender") == Dynamic(true))) {
    timeline.asObject()->setField("sortedForRender", Dynamic(true));
    // Swaps from both ends towards the middle: with layers A, B, C it exchanges A and C and leaves
    // B, and an empty or single-layer list needs no swap.
    for (int i = 0, j = layers.length() - 1; i < j; ++i, --j) {
      Dynamic a = layers.at(i);
      layers.setAt(i, layers.at(j));
      layers.setAt(j, a);
    }
  }
  for (int l = 0; l < layers.length(); ++l) {
    runtime::ArrayBase& frames = requireList(layers.at(l), "Frames", "a layer of \"" + name + "\"");
    for (int f = 0; f < frames.length(); ++f) {
      auto* elements = Records::get(frames.at(f), "elements").as<runtime::ArrayBase>();
      for (int e = 0, count = elements ? elements->length() : 0; e < count; ++e) {
        Dynamic sprite = Records::get(elements->at(e), "ATLAS_SPRITE_instance");
        if (sprite.isNull()) continue;
        // A bare sprite is wrapped as an instance of the placeholder symbol, with the sprite
        // record under "bitmap". SpriteSymbol::updateLayer then handles one kind of element, and
        // its setBitmap finds the picture. The identity matrix leaves the placing to the sprite's
        // own Position.
        Dynamic instance = object({{"SYMBOL_name", Dynamic(BITMAP_SYMBOL_NAME)},
                                   {"Instance_Name", Dynamic("InstName")},
                                   {"bitmap", sprite},
                                   {"symbolType", Dynamic("graphic")},
                                   {"firstFrame", Dynamic(0)},
                                   {"loop", Dynamic("loop")},
                                   {"transformationPoint", object({{"x", Dynamic(0)}, {"y", Dynamic(0)}})},
                                   {"Matrix3D", STD_MATRIX3D_DATA}});
        elements->setAt(e, object({{"SYMBOL_Instance", instance}}));
      }
    }
  }
  return symbol;
}

// Starts a new symbol table on each call. The order of writing decides between equal names: the
// main animation replaces a dictionary symbol of its name, and the placeholder comes last, so no
// symbol from the file can take its name.
void SpriteAnimationLibrary::parseAnimationData(const Dynamic& data) {
  Dynamic rate = Records::get(Records::get(data, "metadata"), "framerate");
  // A missing, non-numeric, zero or negative rate becomes 24, so frameRate is above 0 after
  // parsing.
  frameRate = rate.isNumber() && rate.toFloat() > 0 ? rate.toFloat() : 24;
  _symbolData = runtime::make<runtime::Anon>();
  runtime::ArrayBase& symbols = requireList(Records::get(data, "SYMBOL_DICTIONARY"), "Symbols", "the dictionary");
  for (int i = 0; i < symbols.length(); ++i) {
    Dynamic symbol = symbols.at(i);
    if (!symbol.asObject()) throw runtime::ScriptError("Texture atlas: a dictionary entry is not a symbol");
    _symbolData->setField(Records::text(symbol, "SYMBOL_name"), preprocessSymbolData(symbol));
  }
  Dynamic main = Records::get(data, "ANIMATION");
  if (!main.asObject()) throw runtime::ScriptError("Texture atlas: the animation file has no \"ANIMATION\"");
  preprocessSymbolData(main);
  _defaultSymbolName = Records::text(main, "SYMBOL_name");
  _symbolData->setField(_defaultSymbolName, main);
  // With an empty layer list the placeholder has no keyframes and counts as one frame long; its
  // instances show just the picture given to them by setBitmap.
  _symbolData->setField(BITMAP_SYMBOL_NAME,
                        object({{"SYMBOL_name", Dynamic(BITMAP_SYMBOL_NAME)},
                                {"TIMELINE", object({{"LAYERS", Dynamic(runtime::make<runtime::Array>())}})}}));
}

// A sprite map without "ATLAS" or "SPRITES" gives an empty table rather than an error, but a list
// entry without "SPRITE" throws. Of two sprites with the same name the later one stays.
void SpriteAnimationLibrary::parseAtlasData(const Dynamic& data) {
  _atlas = runtime::make<runtime::Anon>();
  auto* sprites = Records::get(Records::get(data, "ATLAS"), "SPRITES").as<runtime::ArrayBase>();
  for (int i = 0; sprites && i < sprites->length(); ++i) {
    Dynamic sprite = Records::get(sprites->at(i), "SPRITE");
    if (!sprite.asObject()) throw runtime::ScriptError("Texture atlas: a sprite-map entry has no \"SPRITE\"");
    _atlas->setField(Records::get(sprite, "name").toString(), sprite);
  }
}

runtime::Ref<SpriteMovieClip> SpriteAnimationLibrary::createAnimation(bool noAntialiasing, const Dynamic& symbol) {
  // Must be set before getSymbol below, which copies it into the instances it builds.
  smoothing = !noAntialiasing;
  const std::string name = symbol.isNull() ? _defaultSymbolName : symbol.toString();
  if (!hasSymbol(name)) throw runtime::ScriptError("Symbol not found: " + name);
  return SpriteMovieClip::make(getSymbol(name));
}

// The prefix test respects case while the sorting ignores it: "idle" does not match "Idle", yet
// "alice" sorts before "Bob". An empty prefix matches every name.
std::vector<std::string> SpriteAnimationLibrary::getAnimationNames(const std::string& prefix) const {
  std::vector<std::string> names;
  for (const auto& [name, data] : _symbolData->entries())
    if (name.str() != BITMAP_SYMBOL_NAME && name.str().find(prefix) == 0) names.push_back(name.str());
  using runtime::StringTools;
  std::stable_sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
    return StringTools::lower(a) < StringTools::lower(b);
  });
  return names;
}

// Creates an empty pool at the first request and stores it, so later calls for the name work on
// the same list.
runtime::Ref<runtime::ArrayBase> SpriteAnimationLibrary::getSymbolPool(const std::string& name) {
  if (auto* pool = _symbolPool->getField(name).as<runtime::ArrayBase>()) return runtime::Ref<runtime::ArrayBase>(pool);
  auto pool = runtime::make<runtime::Array>();
  _symbolPool->setField(name, Dynamic(pool));
  return pool;
}

// The pool is a stack: the instance returned last goes out first. A new one is built when the pool
// is empty, so callers can take as many of a name as they need.
runtime::Ref<SpriteSymbol> SpriteAnimationLibrary::getSymbol(const std::string& name) {
  auto pool = getSymbolPool(name);
  if (pool->length() > 0) return runtime::Ref<SpriteSymbol>(pool->pop().as<SpriteSymbol>());
  auto symbol = SpriteSymbol::make(getSymbolData(name), this, _texture);
  symbol->smoothing = smoothing;
  return symbol;
}

// The symbol should already be out of its parent, as SpriteSymbol::returnChild sees to. Its own
// _symbolName picks the pool, so it goes back under the name it was built for.
void SpriteAnimationLibrary::putSymbol(SpriteSymbol* symbol) {
  if (!symbol) return;
  symbol->reset();
  getSymbolPool(symbol->_symbolName)->push(Dynamic(symbol));
  // reset has marked nothing as composed, so this composes frame 0 now. A pooled instance next
  // placed as a movieclip is given no frame by updateLayer and starts from this one.
  symbol->set_currentFrame(0);
}

Dynamic SpriteAnimationLibrary::getSymbolData(const std::string& name) const {
  return _symbolData->hasField(name) ? _symbolData->getField(name) : Dynamic();
}

// Gives null for an unknown name, which SpriteSymbol::setBitmap takes as the sign to trace and
// hide the picture.
Dynamic SpriteAnimationLibrary::getSpriteData(const std::string& name) const {
  return _atlas->hasField(name) ? _atlas->getField(name) : Dynamic();
}

}  // namespace animateatlas::displayobject

VORTA_REGISTER(animateatlas::displayobject::SpriteAnimationLibrary, "animateatlas.displayobject.SpriteAnimationLibrary",
               runtime::Object) {
  using animateatlas::displayobject::SpriteAnimationLibrary;
  using runtime::Dynamic;
  b.ctor<const Dynamic&, const Dynamic&, const runtime::Ref<openfl::display::BitmapData>&>(
       runtime::arg("animationData"), runtime::arg("atlasData"), runtime::arg("texture"))
      .staticField("STD_MATRIX3D_DATA", &SpriteAnimationLibrary::STD_MATRIX3D_DATA)
      .field("frameRate", &SpriteAnimationLibrary::frameRate)
      .field("smoothing", &SpriteAnimationLibrary::smoothing)
      .field("_atlas", &SpriteAnimationLibrary::_atlas)
      .field("_symbolData", &SpriteAnimationLibrary::_symbolData)
      .field("_symbolPool", &SpriteAnimationLibrary::_symbolPool)
      .field("_defaultSymbolName", &SpriteAnimationLibrary::_defaultSymbolName)
      .field("_texture", &SpriteAnimationLibrary::_texture)
      .method("createAnimation",
              [](SpriteAnimationLibrary& l, bool noAA, Dynamic name) { return l.createAnimation(noAA, name); })
      .method("getAnimationNames",
              [](SpriteAnimationLibrary& l, Dynamic prefix) {
                // Scripts may leave the prefix out; null then lists the names without a filter.
                return backend::Records::stringList(l.getAnimationNames(prefix.isNull() ? "" : prefix.toString()));
              })
      .method("hasAnimation", &SpriteAnimationLibrary::hasAnimation)
      .method("hasSymbol", &SpriteAnimationLibrary::hasSymbol)
      .method("getSymbol", &SpriteAnimationLibrary::getSymbol)
      .method("putSymbol", &SpriteAnimationLibrary::putSymbol)
      .method("getSymbolPool", &SpriteAnimationLibrary::getSymbolPool)
      .method("getSymbolData", &SpriteAnimationLibrary::getSymbolData)
      .method("getSpriteData", &SpriteAnimationLibrary::getSpriteData)
      .method("parseAnimationData", &SpriteAnimationLibrary::parseAnimationData)
      .method("parseAtlasData", &SpriteAnimationLibrary::parseAtlasData)
      .method("preprocessSymbolData",
              [](SpriteAnimationLibrary&, Dynamic s) { return SpriteAnimationLibrary::preprocessSymbolData(s); });
}
