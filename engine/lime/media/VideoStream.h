#pragma once
// One video file played through libvlc. libvlc decodes on its own threads: each picture
// is converted into a shared buffer under a lock, and its end and error events are
// queued; the main thread takes both when it is ready (takeFrame, takeEvents), so no
// game code ever runs on a decoder thread. Sound plays through libvlc itself.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lime::media {

class VideoStream {
 public:
  enum class Event { EndReached, Error };

  VideoStream();
  ~VideoStream();
  VideoStream(const VideoStream&) = delete;
  VideoStream& operator=(const VideoStream&) = delete;

  // Starts playing the file. False, with the reason in `error`, when libvlc cannot
  // start or the file cannot be opened; a file that opens but does not decode reports
  // Event::Error later instead.
  bool play(const std::string& path, std::string* error = nullptr);
  // Stops decoding and waits for libvlc's threads; no frame or event arrives after it.
  void stop();
  void setPaused(bool paused);
  // 0 to 100.
  void setVolume(int percent);

  // The newest picture, when one arrived since the last call: swapped into `pixels`
  // (width x height words in the renderer's memory order, opaque).
  bool takeFrame(int& width, int& height, std::vector<uint32_t>& pixels);
  // The events queued since the last call, oldest first.
  std::vector<Event> takeEvents();
  // Pictures shown so far.
  uint64_t framesShown() const;
  bool playing() const;
  // Milliseconds; -1 when unknown.
  double time() const;
  double length() const;

  // What the decoder threads and the main thread share (defined in the source).
  struct Shared;

 private:
  // Kept alive by the callbacks' owner until libvlc's threads are stopped.
  std::shared_ptr<Shared> shared_;
  struct Handles;
  std::unique_ptr<Handles> handles_;
};

}  // namespace lime::media
