/*
 * Keeps a sprite's named animations and decides which of them drives the frame the sprite shows.
 * The add methods turn indices or frame names into sheet indices and hand them to store; play
 * picks one, update moves its clock, and the animation reports back through frameChanged and
 * finished, which pass the news to the sprite and the call-backs. The animations live either in
 * this controller's own map or in a read-only list shared between sprites. Methods that need an
 * animation of their own call unshare first, which copies the list and carries the playing state
 * over. The end of the file exposes the controller to scripts.
 */
#include "flixel/animation/FlxAnimationController.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "flixel/FlxSprite.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"
#include "runtime/Trace.h"

namespace flixel::animation {

namespace {

// The whole number a text starts with, as the language's parseInt reads it (leading
// blanks, a sign, decimal digits or 0x and hex digits); 0 when there is none.
long long leadingNumber(const std::string& text) {
  // Leading blanks and one sign are passed over, then digits are read until the first character
  // that is not one. "0003" gives 3, "-12b" gives -12, and "-alt0001" gives 0 because the letter
  // follows the sign at once.
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int base = 10;
  // The x must follow the zero directly, so zero-padded numbers such as "0010" stay decimal and
  // give 10, while "0x1F" gives 31.
  if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  long long value = 0;
  size_t digits = 0;
  // Eighteen decimal digits stay below 10^18, which a long long can hold; further digits are left
  // unread.
  for (; i < text.size() && digits < 18; ++i, ++digits) {
    const char c = text[i];
    // The cast matters for names with non-ASCII bytes: isdigit is undefined for negative char
    // values.
    int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : -1;
    if (base == 16 && d < 0 && std::isxdigit(static_cast<unsigned char>(c))) d = std::tolower(c) - 'a' + 10;
    if (d < 0) break;
    value = value * base + d;
  }
  return negative ? -value : value;
}

// An empty text counts as not numeric. findNumbered relies on this, since std::stoll throws when
// it is given no digits.
bool allDigits(const std::string& s) {
  return !s.empty() &&
         std::all_of(s.begin(), s.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// Played from its start, an animation with no frame time (or no frames) is done at once.
bool endsOnItsFirstFrame(const FlxAnimation* a) { return !a || a->delay() <= 0 || a->frames.empty(); }

// A looping animation of one frame (a note's scroll) comes back to that frame at every
// step: nothing shows it running but a frame call-back.
bool loopsOnOneFrame(const FlxAnimation* a) { return a && a->looped && a->frames.size() == 1; }

}  // namespace

// The sprite is held as a plain pointer without ownership. Once detach has set it to null, the
// methods that use it test for that and do nothing or return a neutral value.
FlxAnimationController::FlxAnimationController(FlxSprite* sprite) : sprite_(sprite) {}

FlxAnimationController::~FlxAnimationController() { detach(); }

// Both storage forms are emptied, so this works whether or not the list is shared. sharedCurAnim_
// points into the shared list and has to be cleared along with it, or it could dangle once the
// last holder lets go.
void FlxAnimationController::destroyAnimations() {
  shared_.reset();
  sharedCur_.clear();
  sharedCurAnim_ = nullptr;
  sharedTimer_ = 0;
  // The animations are reference-counted and may be held elsewhere, for instance by a script, so
  // each is detached before the map gives up its own reference.
  for (auto& [name, anim] : anims_) anim->detach();
  anims_.clear();
  cur_.reset();
}

void FlxAnimationController::detach() {
  destroyAnimations();
  sprite_ = nullptr;
  callback = nullptr;
  finishCallback = nullptr;
  scriptCallback = runtime::Dynamic();
  scriptFinishCallback = runtime::Dynamic();
}

double FlxAnimationController::globalSpeed = 1;

void FlxAnimationController::update(double elapsed) {
  // A shared list is read-only, so time may pass here without a copy in just two cases: the
  // animation stays on its first frame, or it loops on one frame with no frame call-back. Anything
  // else takes its own copies and goes on to the normal update below.
  if (shared_) {
    // Played from its start, an animation with no frame time stays finished there.
    if (sharedStaysPut()) return;
    if (loopsOnOneFrame(sharedCurAnim_) && !callback) {
      // The animation's own timer steps, so that a later copy keeps its beat.
      const double delay = sharedCurAnim_->delay();
      sharedTimer_ += elapsed * globalSpeed;
      // The remainder keeps the beat: with a delay of 0.1, a timer at 0.25 becomes 0.05. An
      // infinite timer goes to 0, because fmod of infinity is NaN and would stay in the timer.
      if (sharedTimer_ >= delay) sharedTimer_ = std::isfinite(sharedTimer_) ? std::fmod(sharedTimer_, delay) : 0;
      return;
    }
    unshare();
  }
  if (cur_) {
    // A call-back run by this update may play, remove or destroy animations and so drop cur_. The
    // extra reference keeps the running animation alive until its update returns.
    runtime::Ref<FlxAnimation> keep = cur_;
    keep->update(elapsed * globalSpeed);
  }
}

int FlxAnimationController::numFrames() const { return sprite_ ? sprite_->numFrames() : 0; }

void FlxAnimationController::store(const std::string& name, std::vector<int> frames, double frameRate, bool looped,
                                   bool flipX, bool flipY) {
  // This must come before the map is touched: the new animation has to join copies of the shared
  // ones, and lookups go to the shared list for as long as there is one.
  unshare();
  auto anim = runtime::make<FlxAnimation>(this, name, std::move(frames), frameRate, looped, flipX, flipY);
  auto it = anims_.find(name);
  if (it != anims_.end()) {
    // Replacing the animation being played leaves nothing current; the new one does not start
    // until play is called.
    if (cur_ == it->second) cur_.reset();
    it->second->detach();
  }
  anims_[name] = anim;
}

void FlxAnimationController::add(const std::string& name, const std::vector<int>& frames, double frameRate, bool looped,
                                 bool flipX, bool flipY) {
  // Indices outside the sheet are dropped one by one and the rest keep their order. With 11
  // frames, {3, 99, -1, 10} becomes {3, 10}. If nothing is left, an animation already stored under
  // this name stays as it was.
  std::vector<int> valid;
  const int count = numFrames();
  for (int f : frames)
    if (f >= 0 && f < count) valid.push_back(f);
  if (valid.empty()) {
    runtime::trace("FlxAnimationController.add: no valid frames for animation \"" + name + "\"");
    return;
  }
  store(name, std::move(valid), frameRate, looped, flipX, flipY);
}

std::vector<int> FlxAnimationController::byPrefix(const std::string& prefix) const {
  std::vector<int> out;
  if (!sprite_ || !sprite_->getFrames()) return out;
  auto& items = sprite_->getFrames()->frames->items;
  // The index collected is the position in the whole sheet, which is what FlxAnimation::frames
  // holds. A name shorter than the prefix compares as different, so it needs no length check.
  for (int i = 0; i < int(items.size()); ++i)
    if (items[i] && items[i]->name.compare(0, prefix.size(), prefix) == 0) out.push_back(i);
  // The extension is taken from the first match, so there has to be one.
  if (out.empty()) return out;
  // Frames sort by the number between the prefix and the first name's extension
  // ("idle0003.png": 3); names with no number there count as 0 and keep their order.
  const std::string& first = items[out.front()]->name;
  const size_t dot = first.find('.', prefix.size());
  // Just the length of the extension is kept, and it is cut from the end of each name, whatever
  // the text there is. The search for the dot starts after the prefix, so a dot inside the prefix
  // does not count.
  const size_t postfix = dot == std::string::npos ? 0 : first.size() - dot;
  auto number = [&](int i) {
    const std::string& n = items[i]->name;
    // For "pose0010.png" with prefix "pose", the postfix length is 4 and end is 12 - 4 = 8, so
    // "0010" is read as 10. A name too short for both parts yields an empty text and thus 0,
    // instead of a negative length wrapping round.
    const size_t end = n.size() >= prefix.size() + postfix ? n.size() - postfix : prefix.size();
    return leadingNumber(n.substr(prefix.size(), end - prefix.size()));
  };
  std::stable_sort(out.begin(), out.end(), [&](int a, int b) { return number(a) < number(b); });
  return out;
}

void FlxAnimationController::addByPrefix(const std::string& name, const std::string& prefix, double frameRate,
                                         bool looped, bool flipX, bool flipY) {
  std::vector<int> frames = byPrefix(prefix);
  if (frames.empty()) {
    runtime::trace("FlxAnimationController.addByPrefix: no frames start with \"" + prefix + "\" for animation \"" +
                   name + "\"");
    return;
  }
  store(name, std::move(frames), frameRate, looped, flipX, flipY);
}

// Returns the sheet index of the first frame whose name is prefix, number, postfix, or -1 when
// there is none. In numeric mode the number is compared by value, so 3 finds "walk0003"; otherwise
// the text has to match exactly.
int FlxAnimationController::findNumbered(const std::string& prefix, const std::string& number,
                                         const std::string& postfix, bool numeric) const {
  if (!sprite_ || !sprite_->getFrames()) return -1;
  auto& items = sprite_->getFrames()->frames->items;
  for (int i = 0; i < int(items.size()); ++i) {
    // An empty slot in the sheet is treated as a frame with an empty name.
    const std::string& n = items[i] ? items[i]->name : std::string();
    // The length test comes first so that prefix and postfix cannot overlap in a short name, and
    // so that the unsigned subtractions here and in the next step do not wrap.
    if (n.size() < prefix.size() + postfix.size() || n.compare(0, prefix.size(), prefix) != 0 ||
        n.compare(n.size() - postfix.size(), postfix.size(), postfix) != 0)
      continue;
    std::string middle = n.substr(prefix.size(), n.size() - prefix.size() - postfix.size());
    // allDigits turns away a middle such as "-alt0001" before it reaches stoll, and the cut to 18
    // digits keeps stoll within range, so neither call can throw.
    if (numeric ? (allDigits(middle) && allDigits(number) &&
                   std::stoll(middle.substr(0, 18)) == std::stoll(number.substr(0, 18)))
                : middle == number)
      return i;
  }
  return -1;
}

void FlxAnimationController::addByIndices(const std::string& name, const std::string& prefix,
                                          const std::vector<int>& indices, const std::string& postfix, double frameRate,
                                          bool looped, bool flipX, bool flipY) {
  std::vector<int> frames;
  for (int index : indices) {
    // A negative index could not match anyway, as the minus sign in its text fails allDigits.
    if (index < 0) continue;
    int f = findNumbered(prefix, std::to_string(index), postfix, true);
    // Numbers without a frame are skipped without a trace as long as one other is found. The order
    // given is kept, and a repeated number repeats its frame.
    if (f >= 0) frames.push_back(f);
  }
  if (frames.empty()) {
    runtime::trace("FlxAnimationController.addByIndices: no frames named \"" + prefix + "<n>" + postfix +
                   "\" for animation \"" + name + "\"");
    return;
  }
  store(name, std::move(frames), frameRate, looped, flipX, flipY);
}

void FlxAnimationController::addByStringIndices(const std::string& name, const std::string& prefix,
                                                const std::vector<std::string>& indices, const std::string& postfix,
                                                double frameRate, bool looped, bool flipX, bool flipY) {
  std::vector<int> frames;
  for (const std::string& index : indices) {
    // Here the padding counts: "0002" finds "idle0002" but "2" does not.
    int f = findNumbered(prefix, index, postfix, false);
    if (f >= 0) frames.push_back(f);
  }
  if (frames.empty()) {
    runtime::trace("FlxAnimationController.addByStringIndices: no frames for animation \"" + name + "\"");
    return;
  }
  store(name, std::move(frames), frameRate, looped, flipX, flipY);
}

void FlxAnimationController::append(const std::string& name, const std::vector<int>& frames) {
  // The frames are changed in place, which must not happen to a list that other sprites read.
  unshare();
  FlxAnimation* anim = getByName(name);
  if (!anim) {
    runtime::trace("FlxAnimationController.append: no animation called \"" + name + "\"");
    return;
  }
  const int count = numFrames();
  for (int f : frames)
    if (f >= 0 && f < count) anim->frames.push_back(f);
}

void FlxAnimationController::play(const std::string& name, bool force, bool reversed, int frame) {
  // The shared path covers a plain start from the first frame with no call-backs. An empty name, a
  // reversed or later start, a call-back or an unknown name falls through to the sprite's own
  // copies.
  if (shared_ && !name.empty() && !reversed && frame == 0 && !callback && !finishCallback) {
    if (const FlxAnimation* next = sharedAnim(name)) {
      // Any start from the first frame ends in the same state: the list stays shared. The
      // one case that changes nothing is the same animation, unforced and still running.
      const bool stillFinished = endsOnItsFirstFrame(next);
      const bool restarts = force || sharedCur_ != name || stillFinished;
      sharedCur_ = name;
      sharedCurAnim_ = next;
      if (restarts) sharedTimer_ = 0;
      // No animation object runs on this path, so the first frame is put on the sprite directly.
      // The timer and the frame are left alone when the same animation is still running and was
      // not forced.
      if (restarts && sprite_ && !next->frames.empty()) sprite_->showFrameIndex(next->frames.front());
      return;
    }
  }
  unshare();
  if (name.empty()) {
    if (cur_) cur_->stop();
    cur_.reset();
    return;
  }
  auto it = anims_.find(name);
  if (it == anims_.end()) {
    runtime::trace("FlxAnimationController.play: no animation called \"" + name + "\"");
    return;
  }
  // A counted reference, because a call-back run during play may remove this animation from the
  // map.
  runtime::Ref<FlxAnimation> next = it->second;
  if (cur_ && cur_ != next) cur_->stop();
  if (cur_ != next) {
    // The switch has to come before play: frameChanged ignores an animation that is not cur_, so
    // the first frame would not reach the sprite.
    cur_ = next;
    // A different animation always starts from its beginning.
    force = true;
  }
  next->play(force, reversed, frame);
}

// The animation is looked up again by its name, so one that belongs to another controller selects
// this controller's animation of the same name, restarted from the beginning. Null leaves nothing
// current.
void FlxAnimationController::setCurAnim(FlxAnimation* anim) {
  unshare();
  if (!anim) {
    cur_.reset();
    return;
  }
  play(anim->name, true);
}

// In this and the next four methods the call to curAnim does two jobs: it turns shared animations
// into own copies, and it tests that one is current. cur_ may be used only after it, since it is
// not set while the list is shared.
void FlxAnimationController::reset() {
  if (curAnim()) cur_->reset();
}

void FlxAnimationController::finish() {
  if (curAnim()) cur_->finish();
}

void FlxAnimationController::stop() {
  if (curAnim()) cur_->stop();
}

void FlxAnimationController::pause() {
  if (curAnim()) cur_->pause();
}

void FlxAnimationController::resume() {
  if (curAnim()) cur_->resume();
}

void FlxAnimationController::remove(const std::string& name) {
  unshare();
  auto it = anims_.find(name);
  if (it == anims_.end()) return;
  // Removing the animation being played leaves nothing current, while the sprite keeps the frame
  // it last showed. An unknown name is passed over without a trace.
  if (cur_ == it->second) cur_.reset();
  it->second->detach();
  anims_.erase(it);
}

void FlxAnimationController::rename(const std::string& oldName, const std::string& newName) {
  unshare();
  auto it = anims_.find(oldName);
  if (it == anims_.end() || oldName == newName) return;
  // Holds the animation while it is in neither map entry.
  runtime::Ref<FlxAnimation> anim = it->second;
  anims_.erase(it);
  // An animation already stored under the new name is dropped, and if it was playing, nothing is
  // current afterwards. If the renamed one is playing it goes on, as cur_ refers to the object and
  // not to its name.
  remove(newName);
  anim->name = newName;
  anims_[newName] = anim;
}

// Takes own copies although it is const, because the caller gets a pointer it may write through.
// The map keeps ownership, so removing or replacing the animation can end the pointer's life. Use
// exists or peekCurrent to look without copying.
FlxAnimation* FlxAnimationController::getByName(const std::string& name) const {
  unshare();
  auto it = anims_.find(name);
  return it == anims_.end() ? nullptr : it->second.get();
}

bool FlxAnimationController::exists(const std::string& name) const {
  return shared_ ? sharedAnim(name) != nullptr : anims_.count(name) > 0;
}

bool FlxAnimationController::getFinished() const {
  // With nothing current the answer is true. While shared, an animation that has a frame time and
  // frames reads as unfinished, since it either loops on one frame or gets copied at its first
  // update.
  if (!shared_) return !cur_ || cur_->finished;
  return sharedStaysPut();
}

std::vector<std::string> FlxAnimationController::getNameList() const {
  std::vector<std::string> out;
  // Names come in the map's sorted order, not in the order they were added.
  for (auto& [name, anim] : shared_ ? *shared_ : anims_) out.push_back(name);
  return out;
}

bool FlxAnimationController::sharedStaysPut() const { return endsOnItsFirstFrame(sharedCurAnim_); }

// Callers must have checked that shared_ is set.
const FlxAnimation* FlxAnimationController::sharedAnim(const std::string& name) const {
  auto it = shared_->find(name);
  return it == shared_->end() ? nullptr : it->second.get();
}

void FlxAnimationController::unshare() const {
  if (!shared_) return;
  // Moving the list out ends the shared state before anything is copied, and the local reference
  // keeps the originals alive until the copying is done, even if this was the last sprite using
  // them.
  const SharedList list = std::move(shared_);
  // Const readers such as getByName come through here too, and the copies need a controller they
  // can report to. The members changed are mutable for the same reason.
  auto* self = const_cast<FlxAnimationController*>(this);
  for (auto& [name, anim] : *list) anims_[name] = anim->copyFor(self);
  if (!sharedCur_.empty()) {
    // The copy of the animation being played takes over the timer kept so far, so its next step
    // falls when it would have fallen without sharing.
    cur_ = anims_[sharedCur_];
    cur_->startQuietly(sharedTimer_);
    sharedCur_.clear();
    sharedCurAnim_ = nullptr;
  }
}

FlxAnimationController::SharedList FlxAnimationController::share() {
  // A sprite that already shares hands out the same list, even while it plays.
  if (shared_) return shared_;
  if (!canAdopt()) return nullptr;
  auto list = std::make_shared<std::map<std::string, runtime::Ref<FlxAnimation>>>();
  for (auto& [name, anim] : anims_) {
    // One animation that is not fresh makes the whole call return null, with this sprite's
    // animations untouched, as adopt has not run yet.
    if (!anim->fresh()) return nullptr;
    (*list)[name] = anim->copyFor(nullptr);
  }
  // This sprite switches to the list as well, so its own animations are detached and pointers
  // obtained from getByName earlier no longer belong to it.
  adopt(list);
  return list;
}

void FlxAnimationController::adopt(SharedList list) {
  // Refusal is silent: a sprite with a current animation or a call-back keeps what it has. A
  // caller can compare sharedList to learn the outcome.
  if (!canAdopt()) return;
  for (auto& [name, anim] : anims_) anim->detach();
  anims_.clear();
  cur_.reset();
  sharedCur_.clear();
  sharedCurAnim_ = nullptr;
  sharedTimer_ = 0;
  shared_ = std::move(list);
}

int FlxAnimationController::getFrameIndex() const { return sprite_ ? sprite_->frameIndex() : -1; }

void FlxAnimationController::setFrameIndex(int index) {
  // Without frames the upper bound below would be -1, and std::clamp is undefined when its bounds
  // are reversed.
  if (!sprite_ || numFrames() == 0) return;
  // Stopped first, or the next update could move on and replace the chosen frame.
  if (curAnim()) cur_->stop();
  // An index past the end shows the last frame and a negative one the first: with 11 frames, 500
  // becomes 10.
  sprite_->showFrameIndex(std::clamp(index, 0, numFrames() - 1));
}

std::string FlxAnimationController::getFrameName() const {
  auto* f = sprite_ ? sprite_->getFrame() : nullptr;
  return f ? f->name : std::string();
}

void FlxAnimationController::setFrameName(const std::string& name) {
  if (!sprite_ || !sprite_->getFrames()) return;
  int i = sprite_->getFrames()->getIndexByName(name);
  if (i < 0) {
    runtime::trace("FlxAnimationController.frameName: no frame called \"" + name + "\"");
    return;
  }
  // Goes through the index setter, so choosing a frame by name stops the current animation too.
  setFrameIndex(i);
}

void FlxAnimationController::frameChanged(FlxAnimation& anim) {
  // Reports from an animation that has been replaced or removed are dropped, so it cannot change
  // the picture.
  if (!sprite_ || &anim != cur_.get()) return;
  // The sprite is updated before the call-back, which therefore sees the new frame.
  sprite_->showFrameIndex(anim.curIndex());
  if (callback) {
    // The call-back may assign a new one or detach the controller, which would destroy the
    // function while it runs. A copy is called instead, and no member is used afterwards.
    auto cb = callback;
    cb(anim.name, anim.curFrame(), anim.curIndex());
  }
}

void FlxAnimationController::finished(FlxAnimation& anim) {
  if (!sprite_ || &anim != cur_.get() || !finishCallback) return;
  // Copied for the same reason as in frameChanged: playing another animation or destroying the
  // sprite from here is allowed.
  auto cb = finishCallback;
  cb(anim.name);
}

}  // namespace flixel::animation

// What scripts can reach by name. The defaults have to be repeated here, since a method pointer
// does not carry the default arguments of the C++ declaration.
VORTA_REGISTER(flixel::animation::FlxAnimationController, "flixel.animation.FlxAnimationController", runtime::Object) {
  using flixel::animation::FlxAnimation;
  using flixel::animation::FlxAnimationController;
  using runtime::arg;
  using runtime::Dynamic;
  b.staticField("globalSpeed", &FlxAnimationController::globalSpeed)
      .method("add", &FlxAnimationController::add, arg("name"), arg("frames"), arg("frameRate") = 30,
              arg("looped") = true, arg("flipX") = false, arg("flipY") = false)
      .method("addByPrefix", &FlxAnimationController::addByPrefix, arg("name"), arg("prefix"), arg("frameRate") = 30,
              arg("looped") = true, arg("flipX") = false, arg("flipY") = false)
      .method("addByIndices", &FlxAnimationController::addByIndices, arg("name"), arg("prefix"), arg("indices"),
              arg("postfix") = "", arg("frameRate") = 30, arg("looped") = true, arg("flipX") = false,
              arg("flipY") = false)
      .method("addByStringIndices", &FlxAnimationController::addByStringIndices, arg("name"), arg("prefix"),
              arg("indices"), arg("postfix") = "", arg("frameRate") = 30, arg("looped") = true, arg("flipX") = false,
              arg("flipY") = false)
      .method("append", &FlxAnimationController::append, arg("name"), arg("frames"))
      .method("play", &FlxAnimationController::play, arg("animName"), arg("force") = false, arg("reversed") = false,
              arg("frame") = 0)
      .method("reset", &FlxAnimationController::reset)
      .method("finish", &FlxAnimationController::finish)
      .method("stop", &FlxAnimationController::stop)
      .method("pause", &FlxAnimationController::pause)
      .method("resume", &FlxAnimationController::resume)
      .method("remove", &FlxAnimationController::remove)
      .method("rename", &FlxAnimationController::rename)
      .method("exists", &FlxAnimationController::exists)
      .method("getByName", [](FlxAnimationController& c, const std::string& n) { return Dynamic(c.getByName(n)); })
      .method("getNameList",
              [](FlxAnimationController& c) -> Dynamic {
                // Scripts get a new array at each call, so changing it does not touch the
                // controller.
                auto list = runtime::make<runtime::Array>();
                for (auto& n : c.getNameList()) list->push(Dynamic(n));
                return Dynamic(list);
              })
      .prop(
          "curAnim", [](FlxAnimationController& c) { return Dynamic(c.curAnim()); },
          [](FlxAnimationController& c, FlxAnimation* a) { c.setCurAnim(a); })
      .prop("name", &FlxAnimationController::getName, &FlxAnimationController::setName)
      .prop("finished", &FlxAnimationController::getFinished, &FlxAnimationController::setFinished)
      .prop("paused", &FlxAnimationController::getPaused, &FlxAnimationController::setPaused)
      .prop("frameIndex", &FlxAnimationController::getFrameIndex, &FlxAnimationController::setFrameIndex)
      .prop("frameName", &FlxAnimationController::getFrameName, &FlxAnimationController::setFrameName)
      .prop("numFrames", &FlxAnimationController::numFrames)
      .prop(
          "callback", [](FlxAnimationController& c) { return c.scriptCallback; },
          [](FlxAnimationController& c, const Dynamic& fn) {
            // The script's value is kept apart from the C++ wrapper so that reading the property
            // gives back that very value. Assigning null clears the wrapper, even one that was set
            // from C++.
            c.scriptCallback = fn;
            c.callback = nullptr;
            if (!fn.isNull())
              c.callback = [fn](const std::string& n, int frame, int index) {
                // The wrapper holds its own copy of the function value, so it stays callable when
                // the property is reassigned during the call.
                runtime::invoke(fn, Dynamic(n), Dynamic(frame), Dynamic(index));
              };
          })
      .prop(
          "finishCallback", [](FlxAnimationController& c) { return c.scriptFinishCallback; },
          [](FlxAnimationController& c, const Dynamic& fn) {
            c.scriptFinishCallback = fn;
            c.finishCallback = nullptr;
            if (!fn.isNull()) c.finishCallback = [fn](const std::string& n) { runtime::invoke(fn, Dynamic(n)); };
          });
}
