#pragma once
// Stands in for the user at the platform's file dialogs: every request is recorded and
// answered at once with the next scripted answer (a chosen path, a cancel or a
// failure). FileReference hands the answer over at the next frame, or when a test calls
// FileReference::deliverAnswers itself. Installed for the lifetime of the object.
#include <cstdlib>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "openfl/net/FileDialog.h"

namespace openfl::testing {

class ScriptedFileDialog {
 public:
  using Result = net::FileDialog::Result;

  ScriptedFileDialog() : dialog_(std::make_shared<Dialog>()) {
    const char* before = std::getenv("VORTA_FILE_DIALOG");
    hadChoice_ = before != nullptr;
    if (before) choice_ = before;
    ::setenv("VORTA_FILE_DIALOG", "engine", 1);
    previous_ = net::FileDialog::engineDialog();
    net::FileDialog::installEngineDialog(dialog_);
  }
  ~ScriptedFileDialog() {
    net::FileDialog::installEngineDialog(previous_);
    if (hadChoice_)
      ::setenv("VORTA_FILE_DIALOG", choice_.c_str(), 1);
    else
      ::unsetenv("VORTA_FILE_DIALOG");
  }

  void choose(std::string path) { dialog_->answers.push_back({Result::Kind::Chosen, std::move(path), {}}); }
  void cancel() { dialog_->answers.push_back({Result::Kind::Cancelled, {}, {}}); }
  void fail(std::string why) { dialog_->answers.push_back({Result::Kind::Failed, {}, std::move(why)}); }
  // A request with no scripted answer stays open until answerLater() is called.
  void answerLater() {
    if (dialog_->waiting.empty()) return;
    auto done = std::move(dialog_->waiting.front());
    dialog_->waiting.erase(dialog_->waiting.begin());
    if (dialog_->answers.empty()) return done(Result{});
    Result r = dialog_->answers.front();
    dialog_->answers.pop_front();
    done(r);
  }

  const std::vector<net::FileDialog::Request>& requests() const { return dialog_->requests; }

 private:
  struct Dialog : net::FileDialog {
    std::string name() const override { return "scripted"; }
    void show(const Request& request, Done done) override {
      requests.push_back(request);
      if (answers.empty()) return waiting.push_back(std::move(done));
      Result r = answers.front();
      answers.pop_front();
      done(r);
    }
    std::deque<Result> answers;
    std::vector<Request> requests;
    std::vector<Done> waiting;
  };
  std::shared_ptr<Dialog> dialog_;
  std::shared_ptr<net::FileDialog> previous_;
  bool hadChoice_ = false;
  std::string choice_;
};

}  // namespace openfl::testing
