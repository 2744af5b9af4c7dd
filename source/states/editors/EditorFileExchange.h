#pragma once
// How an editor writes its JSON file to a place the user picks and reads one back: the
// record printed tab-indented goes through the platform's save dialog, and a file
// chosen in the open dialog is read, parsed leniently and checked by the editor before
// it replaces the edited record. One exchange runs at a time; the dialogs answer on the
// main thread in a later frame, while the editor keeps running.
#include <functional>
#include <string>
#include <string_view>

#include "openfl/events/Event.h"
#include "openfl/net/FileReference.h"
#include "runtime/Dynamic.h"

namespace states::editors {

class EditorFileExchange {
 public:
  // True when a parsed file is a record of the editor's kind.
  using Check = std::function<bool(const runtime::Dynamic& record)>;
  // Takes an accepted record and the chosen file's name without ".json".
  using Accept = std::function<void(const runtime::Dynamic& record, const std::string& fileName)>;
  // Runs when a chosen file is refused (no path, no text, unreadable, wrong kind).
  using Refused = std::function<void()>;
  // Runs when a save did not reach the disk, with the reason (may be empty).
  using Failed = std::function<void(const std::string& reason)>;

  EditorFileExchange() = default;
  EditorFileExchange(const EditorFileExchange&) = delete;
  EditorFileExchange& operator=(const EditorFileExchange&) = delete;
  ~EditorFileExchange();

  // Offers the record, printed with tab indentation, under the default name. False, and
  // no dialog, when the printed text is empty or another exchange is still running.
  bool save(const runtime::Dynamic& record, const std::string& defaultName, Failed failed = {});
  // Offers JSON files to open. False when another exchange is still running.
  bool open(Check check, Accept accept, Refused refused = {});

  // The running exchange's file reference (an editor's `_file`); null while none runs.
  const runtime::Ref<openfl::net::FileReference>& file() const { return file_; }
  bool running() const { return file_ != nullptr; }

  // The call-backs of the file reference's events; each ends the exchange.
  void onSaveComplete(openfl::events::Event* = nullptr);
  void onSaveCancel(openfl::events::Event* = nullptr);
  void onSaveError(openfl::events::Event* event = nullptr);
  void onLoadComplete(openfl::events::Event* = nullptr);
  void onLoadCancel(openfl::events::Event* = nullptr);
  void onLoadError(openfl::events::Event* = nullptr);

  // The chosen file's name less a trailing ".json" (any case); other names stay whole.
  static std::string acceptedName(std::string_view chosen);
  // True when the record holds a non-null value under the key.
  static bool present(const runtime::Dynamic& record, std::string_view key);

 private:
  using Handler = void (EditorFileExchange::*)(openfl::events::Event*);
  struct Listener {
    const char* type;
    Handler handler;
  };
  // A new file reference with the exchange's three listeners, in the order given.
  void start(const Listener (&listeners)[3]);
  // Removes the three listeners and lets the file reference go.
  void finish();

  runtime::Ref<openfl::net::FileReference> file_;
  const char* types_[3] = {};
  runtime::Dynamic listeners_[3];
  Check check_;
  Accept accept_;
  Refused refused_;
  Failed failed_;
};

}  // namespace states::editors
