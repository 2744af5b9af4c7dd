/*
 * Finds the chat client's Unix socket and exchanges length-prefixed frames over it without
 * blocking on reads. open leaves the descriptor non-blocking, write sends a whole frame or closes
 * the connection, and read gathers bytes in a buffer and hands out one frame per call. A failure
 * sets the broken flag, which outlives close so that the caller can still ask why the connection
 * ended.
 */
#include "discord/IpcConnection.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace discord {

namespace {
constexpr uint32_t kMaxFrame = 64 * 1024;  // frames are small; refuse anything absurd

// Lowest byte first on any machine: 258 becomes the bytes 2, 1, 0, 0.
void putU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}
// The caller makes sure that four bytes exist from at. The cast to unsigned char keeps bytes above
// 127 from spreading their sign into the higher bits.
uint32_t getU32(const std::string& s, size_t at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(s[at + i])) << (8 * i);
  return v;
}
}  // namespace

bool IpcConnection::open() {
  close();
  const char* dirs[] = {std::getenv("XDG_RUNTIME_DIR"), std::getenv("TMPDIR"), std::getenv("TMP"), std::getenv("TEMP"),
                        "/tmp"};
  for (const char* dir : dirs) {
    if (!dir || !*dir) continue;
    for (int i = 0; i < 10; ++i) {
      std::string path = std::string(dir) + "/discord-ipc-" + std::to_string(i);
      sockaddr_un addr{};
      addr.sun_family = AF_UNIX;
      // The path and its terminating zero must both fit in the address; a longer path is skipped.
      if (path.size() >= sizeof(addr.sun_path)) continue;
      std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
      int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      if (fd < 0) return false;
      if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        fd_ = fd;
        broken_ = false;
        pending_.clear();
        return true;
      }
      ::close(fd);
    }
  }
  return false;
}

void IpcConnection::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  pending_.clear();
}

// A full socket buffer is waited out in 1 ms steps. The spin count covers the whole frame, so
// after about a second of waiting in total the write fails and the connection is closed.
bool IpcConnection::write(Opcode op, const std::string& json) {
  if (fd_ < 0) return false;
  std::string frame;
  putU32(frame, op);
  putU32(frame, static_cast<uint32_t>(json.size()));
  frame += json;
  size_t sent = 0;
  int spins = 0;
  while (sent < frame.size()) {
    ssize_t n = ::send(fd_, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL);
    if (n > 0) {
      sent += static_cast<size_t>(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EINTR) && ++spins < 1000) {
      ::usleep(1000);
    } else {
      broken_ = true;
      close();
      return false;
    }
  }
  return true;
}

// First empties the socket into the buffer, then looks for a complete frame there. Frames that
// arrived together come out one per call.
bool IpcConnection::read(Opcode& op, std::string& json) {
  if (fd_ < 0) return false;
  char buf[4096];
  for (;;) {
    ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
    if (n > 0) {
      pending_.append(buf, static_cast<size_t>(n));
      continue;
    }
    if (n == 0) {  // the peer closed
      broken_ = true;
      break;
    }
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) broken_ = true;
    break;
  }
  if (pending_.size() >= 8) {
    uint32_t len = getU32(pending_, 4);
    if (len > kMaxFrame) {
      broken_ = true;
      close();
      return false;
    }
    // A frame with a 2-byte body needs 10 bytes in the buffer; with fewer it waits for a later
    // call.
    if (pending_.size() >= 8 + static_cast<size_t>(len)) {
      op = static_cast<Opcode>(getU32(pending_, 0));
      json = pending_.substr(8, len);
      pending_.erase(0, 8 + len);
      return true;
    }
  }
  // Closed only when no complete frame is left, so frames sent just before the peer went away are
  // still delivered.
  if (broken_) close();
  return false;
}

}  // namespace discord
