#pragma once
// A fresh temporary folder that is the scripts' file sandbox (the game folder) for one
// test, with its "mods" folder where scripts may write, removed afterwards, with the
// previous sandbox root put back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "runtime/sys/Sandbox.h"

namespace runtime::testing {

class SandboxFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    previousRoot_ = runtime::sys::Sandbox::root();
    static int counter = 0;
    root_ =
        fs::temp_directory_path() / ("vorta-sandbox-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    fs::remove_all(root_);
    fs::create_directories(root_ / "mods");
    root_ = fs::canonical(root_);
    runtime::sys::Sandbox::setRoot(root_);
  }
  void TearDown() override {
    runtime::sys::Sandbox::setRoot(previousRoot_);
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  // The full path of `name` inside the folder.
  std::string at(const std::string& name) const { return (root_ / name).string(); }
  void write(const std::string& name, const std::string& text) const {
    std::filesystem::create_directories((root_ / name).parent_path());
    std::ofstream(root_ / name, std::ios::binary) << text;
  }

  std::filesystem::path root_;

 private:
  std::filesystem::path previousRoot_;
};

}  // namespace runtime::testing
