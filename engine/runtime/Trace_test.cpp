#include "runtime/Trace.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace runtime {
namespace {

// A sink that keeps its lines in a plain vector, as the test fixtures do, and notes
// every thread it was called on.
class Capture : public ::testing::Test {
 protected:
  void SetUp() override { install(); }
  void TearDown() override { setTraceSink({}); }
  void install() {
    lines.clear();
    threads.clear();
    setTraceSink([this](std::string_view line) {
      lines.emplace_back(line);
      threads.push_back(std::this_thread::get_id());
    });
  }
  bool onlyThisThread() const {
    for (auto id : threads)
      if (id != std::this_thread::get_id()) return false;
    return true;
  }
  std::vector<std::string> lines;
  std::vector<std::thread::id> threads;
};

// A worker's lines wait for the sink's own thread, in the order they were traced, and
// arrive at whichever comes first: a line of that thread, a delivery, a new sink.
TEST_F(Capture, AnotherThreadsLinesReachTheSinkOnItsOwnThread) {
  struct Case {
    const char* name;
    void (*arrive)();
    std::vector<std::string> seen;
  };
  const Case cases[] = {
      {"a line of its own", [] { trace("main"); }, {"w1", "w2", "main"}},
      {"a delivery", [] { deliverTraces(); }, {"w1", "w2"}},
      {"a new sink", [] { setTraceSink([](std::string_view) {}); }, {"w1", "w2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    install();
    std::thread([] {
      trace("w1");
      trace("w2");
    }).join();
    EXPECT_TRUE(lines.empty());
    c.arrive();
    EXPECT_EQ(lines, c.seen);
    EXPECT_TRUE(onlyThisThread());
  }
}

// The fixtures clear and read their lists while a worker traces: nothing of that list is
// touched from the worker (a race here corrupted the heap).
TEST_F(Capture, AWorkerTracingWhileTheListIsClearedLosesNoLine) {
  constexpr int kLines = 500;
  std::atomic<bool> done{false};
  std::thread worker([&] {
    for (int i = 0; i < kLines; ++i) trace("worker " + std::to_string(i));
    done = true;
  });
  std::size_t seen = 0;
  while (!done) {
    deliverTraces();
    seen += lines.size();
    lines.clear();
  }
  worker.join();
  deliverTraces();
  EXPECT_EQ(seen + lines.size(), std::size_t(kLines));
  EXPECT_TRUE(onlyThisThread());
}

}  // namespace
}  // namespace runtime
