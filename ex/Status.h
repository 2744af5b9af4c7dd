#pragma once
// ex.Status.NONE: declared for scripts that name it; nothing uses it.
namespace ex {

class Status {
 public:
  static void declare();
};

}  // namespace ex
