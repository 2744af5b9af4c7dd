#pragma once
// Reads an OGG Vorbis file as interleaved 16-bit samples, in chunks (music streams) or
// whole (short sounds). Only the file's own pages are decoded: what follows them is left
// alone, and a file cut short plays as far as it goes, with damage() saying so.
#include <cstdint>
#include <string>
#include <vector>

namespace lime::media {

class VorbisStream {
 public:
  VorbisStream() = default;
  ~VorbisStream();
  VorbisStream(const VorbisStream&) = delete;
  VorbisStream& operator=(const VorbisStream&) = delete;

  // False (with error() set) when the file is missing or not a Vorbis stream.
  bool open(const std::string& path);
  void close();
  bool isOpen() const { return open_; }
  const std::string& error() const { return error_; }
  // What is wrong with a file that opened anyway, naming it ("" when nothing): cut
  // short, larger than a sound may be, or junk after its end.
  const std::string& damage() const { return damage_; }
  // The file ends before the sound does: it stops early.
  bool cutShort() const { return cutShort_; }

  int sampleRate() const { return rate_; }
  int channels() const { return channels_; }
  int64_t totalFrames() const { return frames_; }

  // Decodes up to maxFrames frames, appending to out; returns the frames read (0 at end).
  int64_t read(std::vector<int16_t>& out, int64_t maxFrames);
  bool seekFrame(int64_t frame);
  int64_t tellFrame() const { return position_; }

 private:
  struct Handle;
  Handle* handle_ = nullptr;
  bool open_ = false;
  int rate_ = 0;
  int channels_ = 0;
  int64_t frames_ = 0;
  int64_t position_ = 0;
  bool cutShort_ = false;
  std::string error_;
  std::string damage_;
};

}  // namespace lime::media
