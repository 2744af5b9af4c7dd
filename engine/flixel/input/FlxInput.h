#pragma once
// One button's state across updates, shared by keys, mouse buttons and gamepad buttons.
// Platform events mark presses and releases between updates; update() turns them into
// the held state and the one-update edges. A press and release that both arrive before
// one update still count: that update sees the key just pressed, the next one just
// released.
namespace flixel::input {

class FlxInput {
 public:
  // The states as scripts see them (FlxInputState).
  static constexpr int JUST_RELEASED = -1, RELEASED = 0, PRESSED = 1, JUST_PRESSED = 2;

  void press() {
    if (!down_) tapped_ = true;
    down_ = true;
  }
  void release() { down_ = false; }
  void update() {
    last_ = now_;
    now_ = down_ || tapped_;
    tapped_ = false;
  }
  void reset() { down_ = tapped_ = now_ = last_ = false; }

  bool pressed() const { return now_; }
  bool justPressed() const { return now_ && !last_; }
  bool justReleased() const { return !now_ && last_; }
  bool released() const { return !now_; }
  int state() const {
    return justPressed() ? JUST_PRESSED : justReleased() ? JUST_RELEASED : now_ ? PRESSED : RELEASED;
  }
  // Whether the button is in `status` (JUST_PRESSED and JUST_RELEASED are edges;
  // PRESSED includes the first update, RELEASED includes the update of release).
  bool hasState(int status) const {
    switch (status) {
      case JUST_PRESSED:
        return justPressed();
      case JUST_RELEASED:
        return justReleased();
      case PRESSED:
        return pressed();
      default:
        return released();
    }
  }

 private:
  bool down_ = false;    // physically held now
  bool tapped_ = false;  // went down since the last update
  bool now_ = false;
  bool last_ = false;
};

}  // namespace flixel::input
