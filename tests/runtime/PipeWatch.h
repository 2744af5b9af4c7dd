#pragma once
// Watches a named pipe while a test writes to it: a write that is still waiting after a
// few seconds (nothing reads the pipe) is let go by opening the pipe's other end, and
// `fired` says so, so a test of a refused pipe fails instead of hanging.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

namespace runtime::testing {

class PipeWatch {
 public:
  explicit PipeWatch(std::filesystem::path fifo, std::chrono::seconds patience = std::chrono::seconds(5))
      : fifo_(std::move(fifo)), watcher_([this, patience] {
          std::unique_lock lock(mutex_);
          if (done_.wait_for(lock, patience, [this] { return finished_; })) return;
          fired_ = true;
          reader_ = ::open(fifo_.c_str(), O_RDONLY | O_NONBLOCK);
        }) {}
  ~PipeWatch() {
    {
      std::lock_guard lock(mutex_);
      finished_ = true;
    }
    done_.notify_all();
    watcher_.join();
    if (reader_ >= 0) ::close(reader_);
  }
  PipeWatch(const PipeWatch&) = delete;
  PipeWatch& operator=(const PipeWatch&) = delete;
  // The write had to be let go.
  bool fired() {
    std::lock_guard lock(mutex_);
    return fired_;
  }

 private:
  std::filesystem::path fifo_;
  std::mutex mutex_;
  std::condition_variable done_;
  bool finished_ = false;
  bool fired_ = false;
  int reader_ = -1;
  std::thread watcher_;
};

}  // namespace runtime::testing
