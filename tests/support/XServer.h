#pragma once
// An X server of a test's own (Xvfb), on a display number the server picks itself, so
// its windows and keyboard focus meet no other test's. The server ends with the test
// process at the latest.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace vorta::testing {

struct XServer {
  pid_t pid = -1;
  std::string display;  // ":N"; empty when the server did not start

  // Starts the server and waits until it takes connections (it writes its number then).
  static XServer start() {
    XServer server;
    int fds[2];
    if (::pipe(fds) != 0) return server;
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGTERM);
      if (::chdir("/") != 0) ::_exit(127);  // the test folder goes before the server does
      ::close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(fds[1]);
    std::string number;
    char c = 0;
    while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    server.pid = pid;
    if (pid > 0 && !number.empty()) server.display = ":" + number;
    return server;
  }

  // Kills the server at once, as a crash or a lost session would, and waits for it.
  void kill() {
    if (pid <= 0) return;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
  }
};

}  // namespace vorta::testing
