/*
 * Writes files below one root and records path and size as the last step, so a write that throws
 * is not recorded. The mutex guards just the map; disk work runs outside it.
 */
#include "common/OutputDir.h"

#include <fstream>
#include <stdexcept>

namespace contentgen {

std::filesystem::path OutputDir::resolve(std::string_view rel) const {
  // A leading slash must be refused because joining an absolute path would discard root_. The ".."
  // test looks at the whole text, so "a..b.png" is refused too.
  if (rel.empty() || rel.front() == '/' || rel.find("..") != std::string_view::npos)
    throw std::runtime_error("bad output path: " + std::string(rel));
  return root_ / std::filesystem::path(std::string(rel));
}

void OutputDir::writeText(std::string_view rel, std::string_view text) const {
  const auto path = resolve(rel);
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  // Also catches a failed open, which leaves the stream in a failed state.
  if (!out) throw std::runtime_error("cannot write " + path.string());
  remember(rel, text.size());
}

void OutputDir::writeBytes(std::string_view rel, const std::vector<uint8_t>& bytes) const {
  writeText(rel, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void OutputDir::copyFile(const std::filesystem::path& from, std::string_view rel) const {
  const auto path = resolve(rel);
  std::filesystem::create_directories(path.parent_path());
  std::filesystem::copy_file(from, path, std::filesystem::copy_options::overwrite_existing);
  remember(rel, std::filesystem::file_size(path));
}

void OutputDir::remember(std::string_view rel, std::uintmax_t size) const {
  const std::lock_guard lock(mutex_);
  // Writing a path again replaces its size, so it stays one entry.
  written_[std::string(rel)] = size;
}

std::map<std::string, std::uintmax_t> OutputDir::written() const {
  const std::lock_guard lock(mutex_);
  return written_;
}

}  // namespace contentgen
