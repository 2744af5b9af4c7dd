#pragma once
// The chat client's local socket: frames of a little-endian opcode and length, then JSON.
#include <cstdint>
#include <string>

namespace discord {

class IpcConnection {
 public:
  enum Opcode : uint32_t { Handshake = 0, Frame = 1, Close = 2, Ping = 3, Pong = 4 };

  ~IpcConnection() { close(); }

  // Tries discord-ipc-0..9 in $XDG_RUNTIME_DIR, $TMPDIR, $TMP, $TEMP, then /tmp.
  bool open();
  void close();
  bool isOpen() const { return fd_ >= 0; }

  bool write(Opcode op, const std::string& json);
  // Reads one frame if one is waiting (never blocks); false when none or on error.
  bool read(Opcode& op, std::string& json);
  // True when the last read or write failed because the peer went away.
  bool broken() const { return broken_; }

 private:
  int fd_ = -1;
  bool broken_ = false;
  std::string pending_;
};

}  // namespace discord
