#pragma once
// Reads an OGG Vorbis file as interleaved 16-bit samples, in chunks (music streams) or
// whole (short sounds).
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

  int sampleRate() const { return rate_; }
  int channels() const { return channels_; }
  int64_t totalFrames() const { return frames_; }

  // Decodes up to maxFrames frames, appending to out; returns the frames read (0 at end).
  int64_t read(std::vector<int16_t>& out, int64_t maxFrames);
  bool seekFrame(int64_t frame);
  int64_t tellFrame() const { return position_; }

 private:
  void* file_ = nullptr;  // OggVorbis_File
  bool open_ = false;
  int rate_ = 0;
  int channels_ = 0;
  int64_t frames_ = 0;
  int64_t position_ = 0;
  std::string error_;
};

}  // namespace lime::media
