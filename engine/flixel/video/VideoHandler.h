#pragma once
// A cutscene video: a sprite that shows the pictures of a video file as libvlc decodes
// them, with its sound through libvlc. Add it to a state or group (and give it the
// cameras it should draw on) to see it; it plays and finishes even when nobody adds
// it, since a finish that never comes would leave the game waiting forever.
//
// While it plays it holds itself alive, so a caller may keep no reference. The end of
// the file, a skip key (ENTER or SPACE, when canSkip) or a file that is missing or does
// not decode all end in finish(): the player stops and finishCallback runs once, in a
// frame after playVideo returned (so a caller may set the call-back after playing).
// An error also calls errorCallback with its message and writes a trace line. A state
// switch stops the video without any call-back: its owner is gone.
#include <memory>
#include <string>
#include <vector>

#include "flixel/FlxSprite.h"
#include "flixel/util/FlxSignal.h"
#include "runtime/Dynamic.h"

namespace lime::media {
class VideoStream;
}

namespace flixel::video {

class VideoHandler : public FlxSprite {
  VORTA_CLASS(VideoHandler)

  VideoHandler();
  ~VideoHandler() override;

  // Starts the file (a path as the asset paths give it). False when it cannot start;
  // the error still reaches errorCallback and finishCallback in the next frame.
  bool playVideo(const std::string& path);
  // Stops and runs finishCallback (once per playVideo).
  void finish();
  // finish(), when canSkip.
  void skip();
  void pause();
  void resume();

  void update(double elapsed) override;
  void destroy() override;

  bool getIsPlaying() const;
  double getVolume() const { return volume_; }
  void setVolume(double volume);
  // Milliseconds; -1 when unknown.
  double getTime() const;
  double getLength() const;
  // Pictures shown since playVideo.
  int getFrameCount() const { return frameCount_; }

  runtime::Dynamic finishCallback;
  // Called with the error's message before finishCallback.
  runtime::Dynamic errorCallback;
  bool canSkip = true;
  // Off: the video plays silent.
  bool canUseSound = true;
  // On: each picture is scaled to fit the game area, kept in proportion and centred.
  bool canUseAutoResize = true;

 private:
  // Takes the newest picture and the queued events; runs once per frame, from update or,
  // when no owner updates the handler, after the frame's update.
  void pump();
  void showPicture(int width, int height);
  void fail(const std::string& message);
  // Stops, then the error call-back (when error is given) and the finish call-back.
  void end(const std::string* error);
  void applyVolume();
  // Ends playback and lets go of the signals and of the handler's hold on itself.
  void stopPlayback();
  void connect();
  static int currentFrame();
  void disconnect();

  std::unique_ptr<lime::media::VideoStream> stream_;
  std::vector<uint32_t> picture_;
  std::string pendingError_;
  util::FlxSignal::Handler onPostUpdate_;
  util::FlxSignal::Handler onStateSwitch_;
  util::FlxSignal::Handler onFocusLost_;
  util::FlxSignal::Handler onFocusGained_;
  runtime::Ref<VideoHandler> self_;
  double volume_ = 1;
  int appliedVolume_ = -1;
  int frameCount_ = 0;
  // The game frame in which playVideo ran; nothing is delivered before the next one.
  int startFrame_ = -1;
  bool playing_ = false;
  bool paused_ = false;
  bool pumped_ = false;
};

}  // namespace flixel::video
