/*
 * Turns a dialog request into a zenity or kdialog command line, runs it, and translates what it
 * prints and its exit status into a Result. show builds the arguments on the calling thread and
 * hands them to a detached worker, which blocks in run until the program has ended. The callback
 * therefore runs on that worker and must do its own locking. The worker holds the arguments and
 * the callback but nothing of the dialog object, which may be destroyed while the program is still
 * open.
 */
#include "openfl/net/CommandFileDialog.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

extern char** environ;

namespace openfl::net {

namespace {

const char* program(CommandFileDialog::Tool tool) {
  return tool == CommandFileDialog::Tool::Zenity ? "zenity" : "kdialog";
}

// Joins the extensions as wildcards: "json" and "txt" with a space between give "*.json *.txt",
// and no extensions give "*".
std::string patterns(const FileDialog::Request& r, const char* separator) {
  std::string out;
  for (const auto& e : r.extensions) out += (out.empty() ? "" : separator) + ("*." + e);
  return out.empty() ? "*" : out;
}

// Runs the program, reading what it prints; the exit status comes back in `status`.
bool run(const std::vector<std::string>& args, std::string& output, int& status, std::string& error) {
  int pipeFds[2];
  // Close-on-exec, so no other program the game starts holds this pipe open.
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
    error = std::strerror(errno);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The duplicate on standard output does not inherit close-on-exec, so it stays open in the
  // program while the original pipe descriptors close there.
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  std::vector<char*> argv;
  // These pointers lead into the strings of args, which must stay unchanged until the spawn
  // returns.
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  if (spawned != 0) {
    ::close(pipeFds[0]);
    // posix_spawnp returns its error number instead of setting errno.
    error = std::strerror(spawned);
    return false;
  }
  // The answer is what the program printed by the time it ended. Reading to the end of
  // the pipe is not enough: a helper it started (a bus daemon, an accessibility bridge)
  // may inherit the pipe and hold it open long after the program has exited.
  int raw = 0;
  bool ended = false;
  char buffer[4096];
  for (;;) {
    pollfd ready{pipeFds[0], POLLIN, 0};
    // While the program runs, the wait is at most 100 ms, so its exit is noticed even if it prints
    // nothing. Once it has ended, a timeout of 0 only drains what is already in the pipe.
    const int polled = ::poll(&ready, 1, ended ? 0 : 100);
    if (polled < 0 && errno == EINTR) continue;
    if (polled > 0) {
      ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n > 0) {
        output.append(buffer, static_cast<size_t>(n));
        // Polls again before looking at ended, so an answer longer than the buffer is read in
        // full.
        continue;
      }
      break;  // closed by every writer, or broken
    }
    if (ended) break;  // nothing more was waiting after the program ended
    const pid_t done = ::waitpid(pid, &raw, WNOHANG);
    // A wait that fails for good also counts as the end; otherwise a pipe held open elsewhere
    // would keep this loop going.
    if (done == pid || (done < 0 && errno != EINTR)) ended = true;
  }
  ::close(pipeFds[0]);
  if (!ended) {
    // The pipe closed before the exit was seen, so this waits for the program, both to get its
    // status and to leave no zombie behind.
    while (::waitpid(pid, &raw, 0) < 0 && errno == EINTR) {
    }
  }
  // A program killed by a signal has no exit status; -1 makes show report it as failed.
  status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return true;
}

}  // namespace

bool CommandFileDialog::available(Tool tool) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return false;
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::string dirs = path;
  size_t start = 0;
  // With "/usr/bin:/bin" (13 characters), start goes 0, 9, 14, and 14 ends the loop after both
  // folders were tried.
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string candidate = dirs.substr(start, end - start) + "/" + program(tool);
    // An empty PATH entry has end equal to start and is skipped.
    if (end > start && ::access(candidate.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

std::vector<std::string> CommandFileDialog::arguments(Tool tool, const Request& r, const std::string& folder) {
  // An open request leaves the name empty, so the path ends in a slash ("/home/p/") and names the
  // folder itself.
  const std::string start = folder + "/" + (r.save ? r.defaultName : std::string());
  if (tool == Tool::Zenity) {
    std::vector<std::string> args = {"zenity", "--file-selection", r.save ? "--title=Save" : "--title=Open",
                                     "--filename=" + start};
    if (r.save) args.push_back("--save");
    if (!r.extensions.empty()) {
      // Without a description the patterns serve as the label too, as in "*.json | *.json".
      const std::string label = r.filterDescription.empty() ? patterns(r, " ") : r.filterDescription;
      args.push_back("--file-filter=" + label + " | " + patterns(r, " "));
      args.push_back("--file-filter=* | *");
    }
    return args;
  }
  // kdialog takes the patterns first and the description after the bar, the reverse of zenity's
  // order.
  const std::string filter = patterns(r, " ") + (r.filterDescription.empty() ? "" : "|" + r.filterDescription);
  return {"kdialog", r.save ? "--getsavefilename" : "--getopenfilename", start, filter};
}

void CommandFileDialog::show(const Request& request, Done done) {
  std::error_code ec;
  // With an error code passed in, a failure gives an empty folder instead of an exception, and the
  // dialog then starts at "/".
  std::string folder = std::filesystem::current_path(ec).string();
  std::vector<std::string> args = arguments(tool_, request, folder);
  std::thread([args, done = std::move(done)] {
    Result result;
    std::string output, error;
    int status = 0;
    if (!run(args, output, status, error)) {
      // Only a program that could not be started is Unavailable, which lets the caller fall back
      // to the engine's dialog; one that ran and failed is reported as Failed below.
      result.kind = Result::Kind::Unavailable;
      result.error = args[0] + ": " + error;
    } else if (status == 0) {
      while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) output.pop_back();
      result.kind = output.empty() ? Result::Kind::Cancelled : Result::Kind::Chosen;
      result.path = output;
    } else if (status == 1) {
      result.kind = Result::Kind::Cancelled;
    } else {
      result.kind = Result::Kind::Failed;
      result.error = args[0] + " ended with status " + std::to_string(status);
    }
    done(result);
  }).detach();
}

}  // namespace openfl::net
