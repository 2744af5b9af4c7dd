/*
 * Plays a root symbol by turning elapsed milliseconds into whole frame steps. update adds the time
 * to frameElapsed and calls the symbol's nextFrame or prevFrame once for each frame duration it
 * holds, keeping the rest for the next call. The frame, labels, type and loop mode live in the
 * symbol, and the clip passes requests on to it. A clip without a symbol is allowed and reads as
 * empty.
 */
#include "animateatlas/displayobject/SpriteMovieClip.h"

#include "animateatlas/displayobject/SpriteAnimationLibrary.h"
#include "backend/Records.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"

namespace animateatlas::displayobject {

SpriteMovieClip::SpriteMovieClip(const runtime::Ref<SpriteSymbol>& root) : symbol(root) {}

runtime::Ref<SpriteMovieClip> SpriteMovieClip::make(const runtime::Ref<SpriteSymbol>& symbol) {
  auto clip = runtime::make<SpriteMovieClip>(symbol);
  if (symbol) clip->addChild(symbol.get());
  return clip;
}

// The clip's own rate wins, then the library's, then 24 when the symbol is missing or no longer
// tied to a library.
double SpriteMovieClip::get_framerate() const {
  if (_framerate) return *_framerate;
  return symbol && symbol->_library ? symbol->_library->frameRate : 24;
}

// An unknown label gives -1 from getFrame, which set_currentFrame wraps to the last frame.
std::string SpriteMovieClip::set_currentLabel(const std::string& label) {
  if (symbol) symbol->set_currentFrame(symbol->getFrame(label));
  return label;
}

// At 10 frames a second, 250 ms makes two steps and leaves 50; a following -200 brings the sum to
// -150, steps back once and leaves -50. Exactly one duration does not step yet, as the comparison
// is strict.
void SpriteMovieClip::update(double elapsedMs) {
  const double rate = get_framerate();
  // Added before the check below, so time gathered at a rate of 0 is played out once the rate is
  // positive again.
  frameElapsed += elapsedMs;
  // A rate of 0 or below never steps: its frame would last for ever (or go backwards).
  if (rate <= 0 || !symbol) return;
  const double duration = 1000 / rate;
  while (frameElapsed > duration) {
    frameElapsed -= duration;
    symbol->nextFrame();
  }
  while (frameElapsed < -duration) {
    frameElapsed += duration;
    symbol->prevFrame();
  }
}

}  // namespace animateatlas::displayobject

VORTA_REGISTER(animateatlas::displayobject::SpriteMovieClip, "animateatlas.displayobject.SpriteMovieClip",
               openfl::display::Sprite) {
  using animateatlas::displayobject::SpriteMovieClip;
  using animateatlas::displayobject::SpriteSymbol;
  using runtime::Dynamic;
  // Scripts construct through make, as the bare constructor stores the symbol without adding it as
  // a child.
  b.ctor(&SpriteMovieClip::make, runtime::arg("symbol"))
      .field("symbol", &SpriteMovieClip::symbol)
      .prop(
          "_framerate", [](SpriteMovieClip& c) { return c._framerate ? Dynamic(*c._framerate) : Dynamic(); },
          [](SpriteMovieClip& c, Dynamic v) {
            // Null removes the clip's own rate, so get_framerate follows the library again.
            c._framerate = v.isNull() ? std::optional<double>() : std::optional<double>(v.toFloat());
          })
      .field("frameElapsed", &SpriteMovieClip::frameElapsed)
      .prop(
          "currentFrame", [](SpriteMovieClip& c) { return c.symbol ? c.symbol->get_currentFrame() : 0; },
          [](SpriteMovieClip& c, int f) {
            if (c.symbol) c.symbol->set_currentFrame(f);
          })
      .prop("currentLabel", &SpriteMovieClip::get_currentLabel, &SpriteMovieClip::set_currentLabel)
      .prop(
          "loopMode", [](SpriteMovieClip& c) { return c.symbol ? c.symbol->_loopMode : std::string(); },
          [](SpriteMovieClip& c, std::string m) {
            if (c.symbol) c.symbol->set_loopMode(m);
          })
      .prop(
          "type", [](SpriteMovieClip& c) { return c.symbol ? c.symbol->_type : std::string(); },
          [](SpriteMovieClip& c, std::string t) {
            if (c.symbol) c.symbol->set_type(t);
          })
      .prop("symbolName", [](SpriteMovieClip& c) { return c.symbol ? c.symbol->_symbolName : std::string(); })
      .prop("numFrames", [](SpriteMovieClip& c) { return c.symbol ? c.symbol->_numFrames : 0; })
      .prop("numLayers", [](SpriteMovieClip& c) { return c.symbol ? c.symbol->_numLayers : 0; })
      .prop("layers",
            [](SpriteMovieClip& c) {
              // A new list on each read: changing it does not change the symbol's layers. For a
              // symbol with one layer or none it holds the symbol itself.
              auto list = runtime::make<runtime::Array>();
              if (c.symbol)
                for (auto* layer : c.symbol->_layers) list->push(Dynamic(static_cast<runtime::Object*>(layer)));
              return list;
            })
      .prop("framerate", &SpriteMovieClip::get_framerate, &SpriteMovieClip::set_framerate)
      .method("getFrame", &SpriteMovieClip::getFrame)
      .method("getFrameLabels", [](SpriteMovieClip& c) { return backend::Records::stringList(c.getFrameLabels()); })
      .method("update", &SpriteMovieClip::update);
}
