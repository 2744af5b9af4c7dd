#pragma once
// The one way files are opened for reading (game content, mod files, scripts, decoders).
// A file is opened without blocking and judged on the open descriptor, so what is
// judged is what is read: opening a named pipe would otherwise wait until something
// writes to it, a device could be endless, and a folder has no text. The size is taken
// from the descriptor before any byte is read, so a huge or sparse file (one a script
// made with a seek) never reaches memory.
//
// While a script call runs (runtime::WorkBudget::running(), the game's own work inside
// it included), every file opened here is also judged by the Sandbox on the open
// descriptor, whoever asked: a loader handed a script's path cannot read outside the
// game folder, whatever checks it made or skipped before. Outside script calls the
// game opens what it likes (an editor loading a file the player picked).
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace runtime::sys {

class RegularFile {
 public:
  // The most a whole-file read takes: text, JSON, XML and scripts; pictures, sounds
  // and videos read whole.
  static constexpr std::uint64_t kTextLimit = 64ull << 20;
  static constexpr std::uint64_t kMediaLimit = 512ull << 20;

  // How the path came: from the game, or already resolved by the scripts' path check
  // (then a link as the final name is not followed either, so nothing can swap one in
  // between the check and the open).
  enum class Follow { Links, NoFinalLink };

  // Opens the file; ok() says whether it is an open regular file, error() why not.
  // During a script call a file larger than `cap` is refused as it is opened.
  explicit RegularFile(const std::string& path, Follow follow = Follow::Links, std::uint64_t cap = kMediaLimit);
  ~RegularFile();
  RegularFile(RegularFile&& other) noexcept;
  RegularFile& operator=(RegularFile&& other) noexcept;
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;

  bool ok() const { return fd_ >= 0; }
  // "cannot open <path>: <reason>", "not a regular file: <path> (a folder)", ...
  const std::string& error() const { return error_; }
  std::uint64_t size() const { return size_; }
  // How many names the file has (more than one: a hard link).
  std::uint64_t links() const { return links_; }
  // Why the Sandbox refused the file during a script call ("" when it did not).
  const std::string& refusal() const { return refusal_; }
  // The open descriptor (-1 when not open), still owned here: for a decoder that takes one.
  int descriptor() const { return fd_; }

  // The whole file when it is no larger than `limit`; otherwise nothing, with error().
  std::optional<std::string> readAll(std::uint64_t limit = kTextLimit);
  // The open file as a stdio stream for a decoder that reads as it goes; the caller
  // closes it. Null when the file is not open.
  std::FILE* release();

  // True for an existing regular file (links followed); otherwise false with the reason.
  static bool check(const std::string& path, std::string& error);
  // "too large to read: <path> (<n> MiB, at most <m> MiB)"
  static std::string tooLarge(const std::string& path, std::uint64_t size, std::uint64_t limit);
  // The whole text of a regular file within `limit`; otherwise nothing, with the reason.
  static std::optional<std::string> read(const std::string& path, std::string& error,
                                         std::uint64_t limit = kTextLimit);

 private:
  void close();
  void fail(std::string why);

  std::string path_;
  int fd_ = -1;
  std::uint64_t size_ = 0, links_ = 0;
  std::string error_, refusal_;
};

}  // namespace runtime::sys
