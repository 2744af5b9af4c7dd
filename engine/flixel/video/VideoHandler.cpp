/*
 * Drives one video through a VideoStream, turning decoded pictures into the sprite's bitmap and
 * the stream's closing event into call-backs. playVideo starts the stream and hooks the global
 * signals; from the next frame on, pump does the work, called by update or, failing that, by the
 * post-update signal. Endings that report back go through end, which tears down with stopPlayback
 * before running call-backs. That teardown can drop the last reference, so pump and end first hold
 * a temporary one.
 */
#include "flixel/video/VideoHandler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "flixel/input/keyboard/FlxKey.h"
#include "flixel/input/keyboard/FlxKeyboard.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "lime/media/VideoStream.h"
#include "openfl/display/BitmapData.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"
#include "runtime/Trace.h"
#include "runtime/sys/Sandbox.h"

namespace flixel::video {

using lime::media::VideoStream;
using runtime::Dynamic;
using Key = input::keyboard::FlxKey;

VideoHandler::VideoHandler() : stream_(std::make_unique<VideoStream>()) {
  scrollFactor->set(0, 0);
  antialiasing = true;
}

VideoHandler::~VideoHandler() {
  disconnect();
  stream_->stop();
}

bool VideoHandler::playVideo(const std::string& path) {
  if (isDestroyed()) return false;
  stopPlayback();
  playing_ = true;
  paused_ = false;
  frameCount_ = 0;
  // No percentage equals -1, so applyVolume below sends the level even when it matches the last
  // video's.
  appliedVolume_ = -1;
  pendingError_.clear();
  visible = true;
  self_ = runtime::Ref<VideoHandler>(this);
  connect();
  // Nothing is delivered in the frame that started the video: the caller sets its
  // call-backs after this returns, and the key that started it is still down.
  startFrame_ = currentFrame();
  std::string error;
  if (!stream_->play(path, &error)) {
    // Reported from the next frame on, as a decoding error would be: the caller has
    // not set its call-backs yet.
    pendingError_ = error.empty() ? "cannot play " + path : error;
    // playing_ stays true and the signals stay connected, because pump needs both to deliver the
    // stored error in a later frame.
    return false;
  }
  applyVolume();
  return true;
}

// Without a game this is -1, and pump then skips its start-frame test, which would otherwise hold
// forever with both sides at -1.
int VideoHandler::currentFrame() { return FlxG::game() ? FlxG::game()->frameCount() : -1; }

void VideoHandler::connect() {
  auto& signals = *FlxG::signals;
  pumped_ = false;
  onPostUpdate_ = signals.postUpdate->add([this](runtime::Args) {
    // A finish call-back may drop the last reference to the handler.
    runtime::Ref<VideoHandler> keep(this);
    // When update has already run this frame, pumped_ is set and a second pump is avoided;
    // clearing it readies the next frame.
    if (!pumped_) pump();
    pumped_ = false;
  });
  onStateSwitch_ = signals.preStateSwitch->add([this](runtime::Args) {
    runtime::Ref<VideoHandler> keep(this);
    stopPlayback();
  });
  onFocusLost_ = signals.focusLost->add([this](runtime::Args) {
    // paused_ is left alone here, so a video paused through pause() stays paused when focus
    // returns.
    if (playing_ && !paused_) stream_->setPaused(true);
  });
  onFocusGained_ = signals.focusGained->add([this](runtime::Args) {
    if (playing_ && !paused_) stream_->setPaused(false);
  });
}

void VideoHandler::disconnect() {
  if (!FlxG::signals) return;
  auto& signals = *FlxG::signals;
  auto drop = [](util::FlxSignal& signal, util::FlxSignal::Handler& handler) {
    if (handler) signal.remove(handler);
    handler.reset();
  };
  drop(*signals.postUpdate, onPostUpdate_);
  drop(*signals.preStateSwitch, onStateSwitch_);
  drop(*signals.focusLost, onFocusLost_);
  drop(*signals.focusGained, onFocusGained_);
}

void VideoHandler::stopPlayback() {
  stream_->stop();
  playing_ = false;
  pendingError_.clear();
  disconnect();
  // Last: this may be the final reference.
  self_.reset();
}

void VideoHandler::update(double elapsed) {
  runtime::Ref<VideoHandler> keep(this);
  FlxSprite::update(elapsed);
  pump();
  pumped_ = true;
}

void VideoHandler::pump() {
  if (!playing_ || (startFrame_ >= 0 && currentFrame() == startFrame_)) return;
  runtime::Ref<VideoHandler> keep(this);
  if (!pendingError_.empty()) {
    fail(pendingError_);
    return;
  }
  int width = 0, height = 0;
  if (stream_->takeFrame(width, height, picture_)) showPicture(width, height);
  // Runs each frame because setVolume only stores its value, and mute or the game's volume can
  // change meanwhile.
  applyVolume();
  // Checked before the stream's events, so a skip key pressed in the same frame as a decoding
  // error ends as a plain finish.
  if (canSkip && FlxG::keys && (FlxG::keys->justPressed(Key::ENTER) || FlxG::keys->justPressed(Key::SPACE))) {
    finish();
    return;
  }
  // The first event ends playback, whichever it is.
  const std::vector<VideoStream::Event> events = stream_->takeEvents();
  if (events.empty()) return;
  // A file libvlc reads to its end without a single picture was no video either.
  if (events.front() == VideoStream::Event::Error || stream_->framesShown() == 0)
    fail("the video could not be decoded");
  else
    finish();
}

void VideoHandler::showPicture(int width, int height) {
  // The copy below relies on these numbers: 64x48 needs exactly 3072 entries. Widening to size_t
  // first keeps the product from overflowing int.
  if (width <= 0 || height <= 0 || picture_.size() != size_t(width) * height) return;
  openfl::display::BitmapData* pixels = getPixels();
  // A new bitmap is made only when none of this size exists; otherwise the old one is overwritten,
  // sparing an allocation and a rescale per picture.
  if (!pixels || pixels->width() != width || pixels->height() != height) {
    loadGraphic(Dynamic(openfl::display::BitmapData::fromPixels(width, height, picture_)), false, 0, 0, true);
    if (canUseAutoResize && FlxG::width > 0 && FlxG::height > 0) {
      // The smaller ratio wins so that neither side spills over: 640x480 in 1280x720 gives min(2,
      // 1.5) = 1.5, hence 960x720.
      const double fit = std::min(double(FlxG::width) / width, double(FlxG::height) / height);
      setGraphicSize(std::round(width * fit), std::round(height * fit));
      // Must come before screenCenter, which centres by the hitbox size.
      updateHitbox();
      screenCenter();
    }
  } else {
    std::memcpy(pixels->mutablePixels(), picture_.data(), picture_.size() * sizeof(uint32_t));
  }
  ++frameCount_;
}

void VideoHandler::fail(const std::string& message) {
  runtime::trace("Video error: " + message);
  end(&message);
}

void VideoHandler::finish() { end(nullptr); }

void VideoHandler::end(const std::string* error) {
  // Makes each start report at most once: stopPlayback clears playing_, so a finish() called from
  // a call-back returns here.
  if (!playing_) return;
  runtime::Ref<VideoHandler> keep(this);
  // Teardown precedes the call-backs, so one that calls playVideo starts a new video that nothing
  // here stops afterwards.
  stopPlayback();
  visible = false;
  // Copied first: a call-back may set new ones or start another video.
  Dynamic onError = errorCallback, done = finishCallback;
  if (error) runtime::invoke(onError, *error);
  runtime::invoke(done);
}

void VideoHandler::skip() {
  if (canSkip) finish();
}

void VideoHandler::pause() {
  if (!playing_ || paused_) return;
  paused_ = true;
  stream_->setPaused(true);
}

void VideoHandler::resume() {
  if (!playing_ || !paused_) return;
  paused_ = false;
  stream_->setPaused(false);
}

void VideoHandler::destroy() {
  // stopPlayback releases self_, and the base destroy still needs the object.
  runtime::Ref<VideoHandler> keep(this);
  stopPlayback();
  FlxSprite::destroy();
}

bool VideoHandler::getIsPlaying() const { return playing_ && !paused_ && stream_->playing(); }

void VideoHandler::setVolume(double volume) { volume_ = std::clamp(volume, 0.0, 1.0); }

void VideoHandler::applyVolume() {
  double level = canUseSound ? volume_ : 0;
  if (FlxG::sound) level *= FlxG::sound->getMuted() ? 0 : FlxG::sound->getVolume();
  // With volume_ 0.5 and game volume 0.25, level is 0.125 and 12.5 rounds to 13; comparing whole
  // percentages spares the stream repeated calls.
  const int percent = static_cast<int>(std::lround(level * 100));
  if (percent == appliedVolume_) return;
  appliedVolume_ = percent;
  stream_->setVolume(percent);
}

double VideoHandler::getTime() const { return stream_->time(); }

double VideoHandler::getLength() const { return stream_->length(); }

}  // namespace flixel::video

VORTA_REGISTER(flixel::video::VideoHandler, "flixel.video.VideoHandler", flixel::FlxSprite) {
  using flixel::video::VideoHandler;
  b.ctor<>()
      .field("finishCallback", &VideoHandler::finishCallback)
      .field("errorCallback", &VideoHandler::errorCallback)
      .field("canSkip", &VideoHandler::canSkip)
      .field("canUseSound", &VideoHandler::canUseSound)
      .field("canUseAutoResize", &VideoHandler::canUseAutoResize)
      .prop("isPlaying", &VideoHandler::getIsPlaying)
      .prop("volume", &VideoHandler::getVolume, &VideoHandler::setVolume)
      .prop("time", &VideoHandler::getTime)
      .prop("length", &VideoHandler::getLength)
      .prop("frameCount", &VideoHandler::getFrameCount)
      .method("playVideo",
              [](VideoHandler& v, const std::string& path) {
                // Script calls pass through this check first; C++ callers reach playVideo
                // directly.
                runtime::sys::Sandbox::checkNamedFile(path, "playVideo");
                return v.playVideo(path);
              })
      .method("finish", &VideoHandler::finish)
      .method("skip", &VideoHandler::skip)
      .method("pause", &VideoHandler::pause)
      .method("resume", &VideoHandler::resume);
}
