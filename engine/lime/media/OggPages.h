#pragma once
// Walks the page headers of an Ogg file to find where its streams really end. The
// decoder is then given only those bytes: junk after the last page would otherwise be
// searched backwards for a page (minutes for a large tail), and a file cut off in the
// middle of a page is told apart from a whole one.
#include <cstdint>
#include <cstdio>

namespace lime::media {

class OggPages {
 public:
  // Bytes of pages looked at, at most: a sound is never larger than this.
  static constexpr uint64_t kMaxBytes = uint64_t(256) << 20;

  // Scans the file from its start (the position is left anywhere).
  static OggPages scan(std::FILE* file);

  // The end of the last whole page that belongs to the streams.
  uint64_t end() const { return end_; }
  uint64_t fileSize() const { return fileSize_; }
  // Every stream begun was ended by its last page: the file is whole up to end().
  bool complete() const { return complete_; }
  // The scan stopped at kMaxBytes with pages still going on.
  bool capped() const { return capped_; }

 private:
  uint64_t end_ = 0;
  uint64_t fileSize_ = 0;
  bool complete_ = false;
  bool capped_ = false;
};

}  // namespace lime::media
