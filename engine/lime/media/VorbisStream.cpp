/*
 * Decodes an Ogg Vorbis file to interleaved 16-bit samples through vorbisfile, which sees the file
 * only through callbacks that end it where the page scan ended. A successful open leaves a heap
 * Handle holding the file and the decoder state; read and seekFrame work on it until close frees
 * it. With nothing open, read returns 0 and seekFrame false. position_ counts frames, while the
 * Handle's pos counts bytes.
 */
#include "lime/media/VorbisStream.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <iomanip>
#include <sstream>

#include "lime/media/OggPages.h"
#include "runtime/sys/RegularFile.h"

namespace lime::media {

VorbisStream::~VorbisStream() { close(); }

// The decoder's reads and seeks, kept to the bytes of the file's own pages.
struct VorbisStream::Handle {
  OggVorbis_File vf{};
  std::FILE* file = nullptr;
  uint64_t end = 0;
  uint64_t pos = 0;

  // Follows fread's contract within the bounds: with end 1000 and pos 900, a request for 8192
  // bytes gets 100 and the next gets 0, which vorbisfile takes as the end. The subtraction cannot
  // wrap, since pos never passes end.
  static size_t read(void* dst, size_t size, size_t count, void* self) {
    auto* h = static_cast<Handle*>(self);
    const uint64_t want = std::min<uint64_t>(uint64_t(size) * count, h->end - h->pos);
    const size_t got = std::fread(dst, 1, static_cast<size_t>(want), h->file);
    h->pos += got;
    return size ? got / size : 0;
  }
  // SEEK_END counts from end, not from the real file size, so the length vorbisfile measures
  // leaves out trailing bytes. pos changes only once the real seek has worked.
  static int seek(void* self, ogg_int64_t offset, int whence) {
    auto* h = static_cast<Handle*>(self);
    const int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? int64_t(h->pos) : int64_t(h->end);
    const int64_t to = base + offset;
    if (to < 0 || uint64_t(to) > h->end || fseeko(h->file, static_cast<off_t>(to), SEEK_SET) != 0) return -1;
    h->pos = uint64_t(to);
    return 0;
  }
  static long tell(void* self) { return static_cast<long>(static_cast<Handle*>(self)->pos); }
};

namespace {

std::string seconds(double s) {
  std::ostringstream out;
  out << std::fixed << std::setprecision(1) << s << " s";
  return out.str();
}

}  // namespace

bool VorbisStream::open(const std::string& path) {
  close();
  damage_.clear();
  cutShort_ = false;
  // The file judged regular is the one decoded: no second open by name.
  runtime::sys::RegularFile checked(path);
  if (!checked.ok()) {
    error_ = checked.error();
    return false;
  }
  std::FILE* file = checked.release();
  if (!file) {
    error_ = "cannot read " + path;
    return false;
  }
  const OggPages pages = OggPages::scan(file);
  // pos starts at 0, so the file must stand at its first byte too before the callbacks use it.
  if (pages.end() == 0 || std::fseek(file, 0, SEEK_SET) != 0) {
    std::fclose(file);
    error_ = "not an Ogg Vorbis file: " + path;
    return false;
  }
  auto* h = new Handle();
  h->file = file;
  h->end = pages.end();
  // With no close callback, ov_clear leaves the file open, so the failure paths below and close()
  // call fclose themselves.
  const ov_callbacks io = {&Handle::read, &Handle::seek, nullptr, &Handle::tell};
  int rc = ov_open_callbacks(h, &h->vf, nullptr, 0, io);
  if (rc != 0) {
    std::fclose(file);  // ov_open_callbacks leaves the source open when it fails
    delete h;
    error_ = rc == OV_ENOTVORBIS ? "not an Ogg Vorbis file: " + path
             : rc == OV_EREAD    ? "cannot read " + path
                                 : "cannot open sound " + path;
    return false;
  }
  vorbis_info* info = ov_info(&h->vf, -1);
  if (!info || info->channels < 1 || info->channels > 2 || info->rate <= 0) {
    ov_clear(&h->vf);
    std::fclose(file);
    delete h;
    error_ = "unsupported sound format: " + path;
    return false;
  }
  handle_ = h;
  open_ = true;
  rate_ = static_cast<int>(info->rate);
  channels_ = info->channels;
  ogg_int64_t total = ov_pcm_total(&h->vf, -1);
  frames_ = total < 0 ? 0 : total;
  position_ = 0;
  error_.clear();
  const std::string plays = seconds(static_cast<double>(frames_) / rate_);
  cutShort_ = !pages.complete();
  // One message at most: the size limit outranks a cut, and ignored bytes are told only for a
  // sound that is otherwise whole.
  if (pages.capped())
    damage_ = path + " is larger than a sound may be (" + std::to_string(OggPages::kMaxBytes >> 20) +
              " MiB): it plays its first " + plays;
  else if (cutShort_)
    damage_ = path + " is cut short (the file ends inside the sound): it plays " + plays;
  else if (pages.end() < pages.fileSize())
    damage_ = path + ": " + std::to_string(pages.fileSize() - pages.end()) +
              " bytes after the end of the sound are ignored";
  return true;
}

void VorbisStream::close() {
  if (handle_) {
    ov_clear(&handle_->vf);
    std::fclose(handle_->file);
    delete handle_;
    handle_ = nullptr;
  }
  open_ = false;
}

int64_t VorbisStream::read(std::vector<int16_t>& out, int64_t maxFrames) {
  if (!open_ || maxFrames <= 0) return 0;
  auto* vf = &handle_->vf;
  size_t start = out.size();
  out.resize(start + static_cast<size_t>(maxFrames) * channels_);
  int64_t framesRead = 0;
  while (framesRead < maxFrames) {
    int section = 0;
    long want = static_cast<long>((maxFrames - framesRead) * channels_ * 2);
    // 65536 is a multiple of both frame sizes, 2 and 4 bytes, so a capped request still holds
    // whole frames.
    if (want > 65536) want = 65536;
    char* dst = reinterpret_cast<char*>(out.data() + start + framesRead * channels_);
    long got = ov_read(vf, dst, static_cast<int>(want), 0, 2, 1, &section);
    // OV_HOLE is negative as well, so it must be tested before the check that ends the loop.
    if (got == OV_HOLE) continue;  // a gap in the stream: keep going
    if (got <= 0) break;           // end of stream or a decoding error
    framesRead += got / (2 * channels_);
  }
  // The buffer was grown for the full request; trimming it keeps zero samples from trailing the
  // decoded ones.
  out.resize(start + static_cast<size_t>(framesRead) * channels_);
  position_ += framesRead;
  return framesRead;
}

bool VorbisStream::seekFrame(int64_t frame) {
  if (!open_) return false;
  if (frame < 0) frame = 0;
  if (frame > frames_) frame = frames_;
  if (ov_pcm_seek(&handle_->vf, frame) != 0) return false;
  position_ = frame;
  return true;
}

}  // namespace lime::media
