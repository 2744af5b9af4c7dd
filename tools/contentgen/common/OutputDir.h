#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace contentgen {

// The game folder being written. Paths are relative to it ("assets/images/x.png"); parent
// folders are made as needed. Files are always rewritten whole, so a run leaves no stale
// half-files behind. Every file written is remembered with its size, so the asset-library
// lists name exactly this run's files whatever an older run left in the folder. Writers on
// several threads may share one OutputDir.
class OutputDir {
 public:
  explicit OutputDir(std::filesystem::path root) : root_(std::move(root)) {}
  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path resolve(std::string_view rel) const;
  void writeText(std::string_view rel, std::string_view text) const;
  void writeBytes(std::string_view rel, const std::vector<uint8_t>& bytes) const;
  // Copies a file from outside the game folder (a system font, a licence text).
  void copyFile(const std::filesystem::path& from, std::string_view rel) const;
  // The files written so far, by relative path, with their sizes in bytes.
  std::map<std::string, std::uintmax_t> written() const;

 private:
  void remember(std::string_view rel, std::uintmax_t size) const;

  std::filesystem::path root_;
  mutable std::mutex mutex_;
  mutable std::map<std::string, std::uintmax_t> written_;
};

}  // namespace contentgen
