#include "lime/media/VorbisStream.h"

#include <vorbis/vorbisfile.h>

#include "runtime/sys/RegularFile.h"

namespace lime::media {

VorbisStream::~VorbisStream() { close(); }

bool VorbisStream::open(const std::string& path) {
  close();
  if (!runtime::sys::RegularFile::check(path, error_)) return false;
  auto* vf = new OggVorbis_File();
  int rc = ov_fopen(path.c_str(), vf);
  if (rc != 0) {
    delete vf;
    error_ = rc == OV_ENOTVORBIS ? "not an Ogg Vorbis file: " + path
             : rc == OV_EREAD    ? "cannot read " + path
                                 : "cannot open sound " + path;
    return false;
  }
  vorbis_info* info = ov_info(vf, -1);
  if (!info || info->channels < 1 || info->channels > 2 || info->rate <= 0) {
    ov_clear(vf);
    delete vf;
    error_ = "unsupported sound format: " + path;
    return false;
  }
  file_ = vf;
  open_ = true;
  rate_ = static_cast<int>(info->rate);
  channels_ = info->channels;
  ogg_int64_t total = ov_pcm_total(vf, -1);
  frames_ = total < 0 ? 0 : total;
  position_ = 0;
  error_.clear();
  return true;
}

void VorbisStream::close() {
  if (file_) {
    auto* vf = static_cast<OggVorbis_File*>(file_);
    ov_clear(vf);
    delete vf;
    file_ = nullptr;
  }
  open_ = false;
}

int64_t VorbisStream::read(std::vector<int16_t>& out, int64_t maxFrames) {
  if (!open_ || maxFrames <= 0) return 0;
  auto* vf = static_cast<OggVorbis_File*>(file_);
  size_t start = out.size();
  out.resize(start + static_cast<size_t>(maxFrames) * channels_);
  int64_t framesRead = 0;
  while (framesRead < maxFrames) {
    int section = 0;
    long want = static_cast<long>((maxFrames - framesRead) * channels_ * 2);
    if (want > 65536) want = 65536;
    char* dst = reinterpret_cast<char*>(out.data() + start + framesRead * channels_);
    long got = ov_read(vf, dst, static_cast<int>(want), 0, 2, 1, &section);
    if (got == OV_HOLE) continue;  // a gap in the stream: keep going
    if (got <= 0) break;           // end of stream or a decoding error
    framesRead += got / (2 * channels_);
  }
  out.resize(start + static_cast<size_t>(framesRead) * channels_);
  position_ += framesRead;
  return framesRead;
}

bool VorbisStream::seekFrame(int64_t frame) {
  if (!open_) return false;
  if (frame < 0) frame = 0;
  if (frame > frames_) frame = frames_;
  if (ov_pcm_seek(static_cast<OggVorbis_File*>(file_), frame) != 0) return false;
  position_ = frame;
  return true;
}

}  // namespace lime::media
