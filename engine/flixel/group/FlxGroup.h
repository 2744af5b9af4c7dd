#pragma once
// A list of FlxBasic members updated and drawn in order. The list itself is a runtime
// array, so scripts reading `members` see the live list. Iteration holds a reference to
// each member while it runs and re-checks bounds every step, so members removed (or the
// group cleared) mid-iteration are safe.
//
// Scripts know this class as flixel.group.FlxTypedGroup (FlxGroup is the same class of
// FlxBasic members); C++ code uses the typed facade FlxTypedGroup<T>.
#include <functional>

#include "flixel/FlxBasic.h"
#include "runtime/TypedArray.h"

namespace flixel::group {

class FlxGroup : public FlxBasic {
  VORTA_CLASS(FlxGroup)

  using Members = runtime::TypedArray<runtime::Ref<FlxBasic>>;
  // -1 / 0 / 1 sort order, as FlxSort.ASCENDING / DESCENDING give.
  using Comparator = std::function<int(int order, FlxBasic* a, FlxBasic* b)>;

  explicit FlxGroup(int maxSize = 0);

  void update(double elapsed) override;
  void draw() override;
  void destroy() override;
  void kill() override;
  void revive() override;

  // Adds to the first empty slot or the end; an object already in the group, or a full
  // group (maxSize), leaves the group unchanged. Returns the object.
  FlxBasic* add(FlxBasic* basic);
  FlxBasic* insert(int position, FlxBasic* basic);
  // insert for an object made just now, which no list holds yet: a busy group (the play
  // state takes thousands of pop-ups a second) is spared the search for a duplicate.
  FlxBasic* insertUnlisted(int position, FlxBasic* basic);
  // splice false leaves an empty slot (null) behind, true closes the gap.
  FlxBasic* remove(FlxBasic* basic, bool splice = false);
  FlxBasic* replace(FlxBasic* oldObject, FlxBasic* newObject);
  // A dead member to reuse (revived), or a new one from the factory (added). With a
  // maxSize the members are reused in rotation once the group is full.
  FlxBasic* recycle(const std::function<runtime::Ref<FlxBasic>()>& factory, bool force = false, bool revive = true);
  void clear();
  void sort(const Comparator& compare, int order = -1);

  FlxBasic* getFirstAvailable(const std::function<bool(FlxBasic*)>& ofClass = {}) const;
  FlxBasic* getFirstExisting() const;
  FlxBasic* getFirstAlive() const;
  FlxBasic* getFirstDead() const;
  int getFirstNull() const;
  int countLiving() const;
  int countDead() const;
  FlxBasic* getRandom(int startIndex = 0, int length = 0) const;
  int indexOf(const FlxBasic* basic) const;
  bool contains(const FlxBasic* basic) const { return indexOf(basic) >= 0; }

  // Visit members (not null); recurse descends into nested groups.
  void forEach(const std::function<void(FlxBasic*)>& fn, bool recurse = false);
  void forEachAlive(const std::function<void(FlxBasic*)>& fn, bool recurse = false);
  void forEachDead(const std::function<void(FlxBasic*)>& fn, bool recurse = false);
  void forEachExists(const std::function<void(FlxBasic*)>& fn, bool recurse = false);

  int length() const { return members->length(); }
  int getMaxSize() const { return maxSize_; }
  void setMaxSize(int size);

  runtime::Ref<Members> members = runtime::make<Members>();

 protected:
  // Called by add/insert/remove so subclasses (sprite groups) can react.
  virtual void onMemberAdded(FlxBasic* basic) {}
  virtual void onMemberRemoved(FlxBasic* basic) {}
  // Whether this group accepts the object (typed groups check the class).
  virtual bool accepts(FlxBasic* basic) const { return basic != nullptr; }

 private:
  FlxBasic* place(int position, FlxBasic* basic);
  template <class Pred>
  void visit(const std::function<void(FlxBasic*)>& fn, bool recurse, Pred pred);
  int maxSize_ = 0;
  int marker_ = 0;
};

}  // namespace flixel::group
