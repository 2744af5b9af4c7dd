#pragma once
// A state shown over another (pause menus, dialogs). Sub-states stack: a sub-state may
// open its own.
#include "flixel/FlxState.h"
#include "runtime/Function.h"

namespace flixel {

class FlxSubState : public FlxState {
  VORTA_CLASS(FlxSubState)

  FlxSubState();

  void destroy() override;
  // Asks the parent to close this sub-state (at its next update).
  virtual void close();

  FlxState* parentState() const { return parent_; }
  bool created() const { return created_; }

  // Called after the sub-state opened (after create) and when it closes.
  runtime::Dynamic openCallback;
  runtime::Dynamic closeCallback;

 private:
  friend class FlxState;
  FlxState* parent_ = nullptr;  // the parent owns this sub-state
  bool created_ = false;
};

}  // namespace flixel
