#include "lime/media/OggPages.h"

#include <sys/types.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace lime::media {

namespace {

constexpr size_t kHeaderBytes = 27;  // up to the segment count
constexpr int kBeginsStream = 0x02;
constexpr int kEndsStream = 0x04;

// A window of the file read in large pieces, so a file of tiny pages costs few reads.
class Window {
 public:
  explicit Window(std::FILE* file) : file_(file), bytes_(64 * 1024) {}
  // The n bytes at pos, or null when the file ends before them.
  const unsigned char* at(uint64_t pos, size_t n) {
    if (pos < start_ || pos + n > start_ + size_) {
      if (fseeko(file_, static_cast<off_t>(pos), SEEK_SET) != 0) return nullptr;
      start_ = pos;
      size_ = std::fread(bytes_.data(), 1, bytes_.size(), file_);
    }
    return pos + n <= start_ + size_ ? bytes_.data() + (pos - start_) : nullptr;
  }

 private:
  std::FILE* file_;
  std::vector<unsigned char> bytes_;
  uint64_t start_ = 0;
  size_t size_ = 0;
};

uint32_t serialOf(const unsigned char* header) {
  return uint32_t(header[14]) | uint32_t(header[15]) << 8 | uint32_t(header[16]) << 16 | uint32_t(header[17]) << 24;
}

}  // namespace

OggPages OggPages::scan(std::FILE* file) {
  OggPages pages;
  if (fseeko(file, 0, SEEK_END) == 0) {
    const off_t size = ftello(file);
    pages.fileSize_ = size > 0 ? static_cast<uint64_t>(size) : 0;
  }
  Window window(file);
  std::vector<uint32_t> open;  // streams begun and not yet ended
  uint64_t pos = 0;
  for (;;) {
    if (pos >= kMaxBytes) {
      pages.capped_ = pos < pages.fileSize_;
      break;
    }
    const unsigned char* header = window.at(pos, kHeaderBytes);
    if (!header || std::memcmp(header, "OggS", 4) != 0 || header[4] != 0) break;
    const int flags = header[5];
    const uint32_t serial = serialOf(header);
    const size_t segments = header[26];
    const unsigned char* lacing = window.at(pos + kHeaderBytes, segments);
    if (!lacing) break;
    uint64_t body = 0;
    for (size_t i = 0; i < segments; ++i) body += lacing[i];
    const uint64_t next = pos + kHeaderBytes + segments + body;
    if (next > pages.fileSize_) break;  // the file stops inside this page
    auto stream = std::find(open.begin(), open.end(), serial);
    if (stream == open.end()) {
      // A page of no stream begun is not the sound's (after its end: a tail of junk).
      if (!(flags & kBeginsStream)) break;
      stream = open.insert(open.end(), serial);
    }
    if (flags & kEndsStream) open.erase(stream);
    pages.complete_ = open.empty();
    pos = next;
    pages.end_ = pos;
  }
  return pages;
}

}  // namespace lime::media
