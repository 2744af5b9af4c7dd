#include "lime/media/VideoStream.h"

#include <vlc/vlc.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <mutex>
#include <optional>

#include "lime/media/AudioDevice.h"
#include "runtime/sys/RegularFile.h"
#include "runtime/sys/SharedLibrary.h"

namespace lime::media {

namespace {

// Larger pictures are refused rather than allocated: a broken or hostile file cannot
// make the game reserve gigabytes.
constexpr unsigned kMaxSide = 8192;

// libvlc, opened the first time a video plays: it and the many libraries it links would
// otherwise sit in the memory of every session, most of which play none.
struct Vlc {
  decltype(&::libvlc_audio_set_volume) audio_set_volume;
  decltype(&::libvlc_event_attach) event_attach;
  decltype(&::libvlc_media_new_fd) media_new_fd;
  decltype(&::libvlc_media_player_event_manager) media_player_event_manager;
  decltype(&::libvlc_media_player_get_length) media_player_get_length;
  decltype(&::libvlc_media_player_get_state) media_player_get_state;
  decltype(&::libvlc_media_player_get_time) media_player_get_time;
  decltype(&::libvlc_media_player_is_playing) media_player_is_playing;
  decltype(&::libvlc_media_player_new_from_media) media_player_new_from_media;
  decltype(&::libvlc_media_player_play) media_player_play;
  decltype(&::libvlc_media_player_release) media_player_release;
  decltype(&::libvlc_media_player_set_pause) media_player_set_pause;
  decltype(&::libvlc_media_player_stop) media_player_stop;
  decltype(&::libvlc_media_release) media_release;
  decltype(&::libvlc_new) new_instance;
  decltype(&::libvlc_video_get_size) video_get_size;
  decltype(&::libvlc_video_set_callbacks) video_set_callbacks;
  decltype(&::libvlc_video_set_format_callbacks) video_set_format_callbacks;
};

// The library, or null when it cannot be opened.
const Vlc* openVlc() {
  static const Vlc* opened = []() -> const Vlc* {
    static runtime::sys::SharedLibrary library("libvlc.so.5");
    static Vlc v;
    library.take(v.audio_set_volume, "libvlc_audio_set_volume");
    library.take(v.event_attach, "libvlc_event_attach");
    library.take(v.media_new_fd, "libvlc_media_new_fd");
    library.take(v.media_player_event_manager, "libvlc_media_player_event_manager");
    library.take(v.media_player_get_length, "libvlc_media_player_get_length");
    library.take(v.media_player_get_state, "libvlc_media_player_get_state");
    library.take(v.media_player_get_time, "libvlc_media_player_get_time");
    library.take(v.media_player_is_playing, "libvlc_media_player_is_playing");
    library.take(v.media_player_new_from_media, "libvlc_media_player_new_from_media");
    library.take(v.media_player_play, "libvlc_media_player_play");
    library.take(v.media_player_release, "libvlc_media_player_release");
    library.take(v.media_player_set_pause, "libvlc_media_player_set_pause");
    library.take(v.media_player_stop, "libvlc_media_player_stop");
    library.take(v.media_release, "libvlc_media_release");
    library.take(v.new_instance, "libvlc_new");
    library.take(v.video_get_size, "libvlc_video_get_size");
    library.take(v.video_set_callbacks, "libvlc_video_set_callbacks");
    library.take(v.video_set_format_callbacks, "libvlc_video_set_format_callbacks");
    return library.complete() ? &v : nullptr;
  }();
  return opened;
}

// Only called once a video has started, which needs the library.
const Vlc& vlc() { return *openVlc(); }

// One libvlc instance for the whole process: making one scans the plugin folder, which
// is far too slow to repeat per cutscene. Null when libvlc cannot start.
libvlc_instance_t* vlcInstance() {
  static libvlc_instance_t* instance = []() -> libvlc_instance_t* {
    if (!openVlc()) return nullptr;
    std::vector<const char*> args = {"--no-xlib", "--quiet", "--no-video-title-show", "--no-stats", "--no-lua"};
    // Where the game makes no sound, video sound must not look for a device either.
    if (AudioDevice::instance().silent()) args.push_back("--aout=dummy");
    return vlc().new_instance(static_cast<int>(args.size()), args.data());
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
  // The video file, open for the player's whole life (libvlc reads it by its descriptor).
  std::optional<runtime::sys::RegularFile> file;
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
  // The file judged is the file played: libvlc is handed the open descriptor.
  runtime::sys::RegularFile file(path);
  if (!file.ok()) return fail("no video file at " + path + ": " + file.error());
  libvlc_instance_t* instance = vlcInstance();
  if (!instance) return fail("libvlc could not start");
  libvlc_media_t* media = vlc().media_new_fd(instance, file.descriptor());
  if (!media) return fail("libvlc cannot open " + path);
  libvlc_media_player_t* player = vlc().media_player_new_from_media(media);
  vlc().media_release(media);
  if (!player) return fail("libvlc cannot make a player for " + path);

  // Fresh shared state per file: callbacks of an earlier, stopped file cannot reach it.
  shared_ = std::make_shared<Shared>();
  handles_ = std::make_unique<Handles>();
  handles_->player = player;
  handles_->keep = shared_;
  handles_->file = std::move(file);
  void* opaque = shared_.get();
  vlc().video_set_callbacks(player, lockPicture, unlockPicture, displayPicture, opaque);
  vlc().video_set_format_callbacks(player, formatSetup, nullptr);
  libvlc_event_manager_t* events = vlc().media_player_event_manager(player);
  vlc().event_attach(events, libvlc_MediaPlayerEndReached, onVlcEvent, opaque);
  vlc().event_attach(events, libvlc_MediaPlayerEncounteredError, onVlcEvent, opaque);
  if (vlc().media_player_play(player) != 0) {
    stop();
    return fail("libvlc cannot play " + path);
  }
  return true;
}

void VideoStream::stop() {
  if (!handles_) return;
  // Stopping joins the decoder threads, so after it nothing touches the shared state.
  vlc().media_player_stop(handles_->player);
  vlc().media_player_release(handles_->player);
  handles_.reset();
}

void VideoStream::setPaused(bool paused) {
  if (handles_) vlc().media_player_set_pause(handles_->player, paused ? 1 : 0);
}

void VideoStream::setVolume(int percent) {
  if (handles_) vlc().audio_set_volume(handles_->player, percent < 0 ? 0 : percent > 100 ? 100 : percent);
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
  if (handles_ && vlc().video_get_size(handles_->player, 0, &w, &h) != 0) w = full, h = lines;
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
    const libvlc_state_t state = vlc().media_player_get_state(handles_->player);
    if (state == libvlc_Error) out.push_back(Event::Error);
    if (state == libvlc_Ended) out.push_back(Event::EndReached);
  }
  return out;
}

uint64_t VideoStream::framesShown() const {
  std::lock_guard guard(shared_->lock);
  return shared_->shown;
}

bool VideoStream::playing() const { return handles_ && vlc().media_player_is_playing(handles_->player) != 0; }

double VideoStream::time() const {
  if (!handles_) return -1;
  return static_cast<double>(vlc().media_player_get_time(handles_->player));
}

double VideoStream::length() const {
  if (!handles_) return -1;
  return static_cast<double>(vlc().media_player_get_length(handles_->player));
}

}  // namespace lime::media
