#include "lime/media/VideoStream.h"

#include <vlc/vlc.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <mutex>

#include "lime/media/AudioDevice.h"
#include "runtime/sys/RegularFile.h"

namespace lime::media {

namespace {

// Larger pictures are refused rather than allocated: a broken or hostile file cannot
// make the game reserve gigabytes.
constexpr unsigned kMaxSide = 8192;

// One libvlc instance for the whole process: making one scans the plugin folder, which
// is far too slow to repeat per cutscene. Null when libvlc cannot start.
libvlc_instance_t* vlcInstance() {
  static libvlc_instance_t* instance = [] {
    std::vector<const char*> args = {"--no-xlib", "--quiet", "--no-video-title-show", "--no-stats", "--no-lua"};
    // Where the game makes no sound, video sound must not look for a device either.
    if (AudioDevice::instance().silent()) args.push_back("--aout=dummy");
    return libvlc_new(static_cast<int>(args.size()), args.data());
  }();
  return instance;
}

}  // namespace

struct VideoStream::Shared {
  std::mutex lock;
  // Written by the decoder between lock and display callbacks only.
  std::vector<uint32_t> decode;
  // The last complete picture, converted, waiting for the main thread.
  std::vector<uint32_t> ready;
  unsigned width = 0;
  unsigned height = 0;
  bool fresh = false;
  uint64_t shown = 0;
  std::vector<Event> events;

  void push(Event e) {
    std::lock_guard guard(lock);
    events.push_back(e);
  }
};

struct VideoStream::Handles {
  libvlc_media_player_t* player = nullptr;
  // The callbacks' opaque pointer: holds the shared state until the player is released.
  std::shared_ptr<Shared> keep;
};

namespace {

using Shared = VideoStream::Shared;

unsigned formatSetup(void** opaque, char* chroma, unsigned* width, unsigned* height, unsigned* pitches,
                     unsigned* lines) {
  auto* s = static_cast<Shared*>(*opaque);
  if (*width == 0 || *height == 0 || *width > kMaxSide || *height > kMaxSide) return 0;
  std::memcpy(chroma, "RV32", 4);
  pitches[0] = *width * 4;
  lines[0] = *height;
  std::lock_guard guard(s->lock);
  s->width = *width;
  s->height = *height;
  s->decode.assign(size_t(*width) * *height, 0);
  return 1;
}

void* lockPicture(void* opaque, void** planes) {
  auto* s = static_cast<Shared*>(opaque);
  planes[0] = s->decode.data();
  return nullptr;
}

void unlockPicture(void*, void*, void* const*) {}

// RV32 words read B, G, R, X from the low byte up; the renderer wants R, G, B, A.
void displayPicture(void* opaque, void*) {
  auto* s = static_cast<Shared*>(opaque);
  std::lock_guard guard(s->lock);
  s->ready.resize(s->decode.size());
  const uint32_t* in = s->decode.data();
  uint32_t* out = s->ready.data();
  for (size_t i = 0, n = s->decode.size(); i < n; ++i) {
    const uint32_t p = in[i];
    out[i] = 0xFF000000u | (p >> 16 & 0xFFu) | (p & 0xFF00u) | (p & 0xFFu) << 16;
  }
  s->fresh = true;
  ++s->shown;
}

void onVlcEvent(const libvlc_event_t* event, void* opaque) {
  auto* s = static_cast<Shared*>(opaque);
  s->push(event->type == libvlc_MediaPlayerEndReached ? VideoStream::Event::EndReached : VideoStream::Event::Error);
}

}  // namespace

VideoStream::VideoStream() : shared_(std::make_shared<Shared>()) {}

VideoStream::~VideoStream() { stop(); }

bool VideoStream::play(const std::string& path, std::string* error) {
  auto fail = [error](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  stop();
  std::string why;
  if (!runtime::sys::RegularFile::check(path, why)) return fail("no video file at " + path + ": " + why);
  libvlc_instance_t* vlc = vlcInstance();
  if (!vlc) return fail("libvlc could not start");
  libvlc_media_t* media = libvlc_media_new_path(vlc, path.c_str());
  if (!media) return fail("libvlc cannot open " + path);
  libvlc_media_player_t* player = libvlc_media_player_new_from_media(media);
  libvlc_media_release(media);
  if (!player) return fail("libvlc cannot make a player for " + path);

  // Fresh shared state per file: callbacks of an earlier, stopped file cannot reach it.
  shared_ = std::make_shared<Shared>();
  handles_ = std::make_unique<Handles>();
  handles_->player = player;
  handles_->keep = shared_;
  void* opaque = shared_.get();
  libvlc_video_set_callbacks(player, lockPicture, unlockPicture, displayPicture, opaque);
  libvlc_video_set_format_callbacks(player, formatSetup, nullptr);
  libvlc_event_manager_t* events = libvlc_media_player_event_manager(player);
  libvlc_event_attach(events, libvlc_MediaPlayerEndReached, onVlcEvent, opaque);
  libvlc_event_attach(events, libvlc_MediaPlayerEncounteredError, onVlcEvent, opaque);
  if (libvlc_media_player_play(player) != 0) {
    stop();
    return fail("libvlc cannot play " + path);
  }
  return true;
}

void VideoStream::stop() {
  if (!handles_) return;
  // Stopping joins the decoder threads, so after it nothing touches the shared state.
  libvlc_media_player_stop(handles_->player);
  libvlc_media_player_release(handles_->player);
  handles_.reset();
}

void VideoStream::setPaused(bool paused) {
  if (handles_) libvlc_media_player_set_pause(handles_->player, paused ? 1 : 0);
}

void VideoStream::setVolume(int percent) {
  if (handles_) libvlc_audio_set_volume(handles_->player, percent < 0 ? 0 : percent > 100 ? 100 : percent);
}

bool VideoStream::takeFrame(int& width, int& height, std::vector<uint32_t>& pixels) {
  unsigned full = 0, lines = 0;
  {
    std::lock_guard guard(shared_->lock);
    if (!shared_->fresh) return false;
    shared_->fresh = false;
    full = shared_->width;
    lines = shared_->height;
    pixels.swap(shared_->ready);
  }
  // The decoder's pictures may carry padding rows or columns past the visible picture;
  // only the visible part is handed on.
  unsigned w = full, h = lines;
  if (handles_ && libvlc_video_get_size(handles_->player, 0, &w, &h) != 0) w = full, h = lines;
  w = std::min(w ? w : full, full);
  h = std::min(h ? h : lines, lines);
  if (pixels.size() != size_t(full) * lines) return false;
  if (w != full)
    for (unsigned y = 1; y < h; ++y)
      std::memmove(&pixels[size_t(y) * w], &pixels[size_t(y) * full], w * sizeof(uint32_t));
  pixels.resize(size_t(w) * h);
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

std::vector<VideoStream::Event> VideoStream::takeEvents() {
  std::vector<Event> out;
  {
    std::lock_guard guard(shared_->lock);
    out.swap(shared_->events);
  }
  // libvlc can fail before its event thread says so (a file it has no demuxer for);
  // its state tells the same thing and is safe to read here.
  if (out.empty() && handles_) {
    const libvlc_state_t state = libvlc_media_player_get_state(handles_->player);
    if (state == libvlc_Error) out.push_back(Event::Error);
    if (state == libvlc_Ended) out.push_back(Event::EndReached);
  }
  return out;
}

uint64_t VideoStream::framesShown() const {
  std::lock_guard guard(shared_->lock);
  return shared_->shown;
}

bool VideoStream::playing() const { return handles_ && libvlc_media_player_is_playing(handles_->player) != 0; }

double VideoStream::time() const {
  if (!handles_) return -1;
  return static_cast<double>(libvlc_media_player_get_time(handles_->player));
}

double VideoStream::length() const {
  if (!handles_) return -1;
  return static_cast<double>(libvlc_media_player_get_length(handles_->player));
}

}  // namespace lime::media
