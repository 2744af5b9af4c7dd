#pragma once
// The chart's notes waiting to spawn, in time order, as scripts see them (`unspawnNotes`).
// A long chart would hold a full sprite per note for the whole song: the notes are made
// from the chart's records only as they are reached, in chart order (each note links to
// the one before it), by the spawning or by anyone reading an entry. What is waiting
// unmade is counted in the length, and made the moment an entry at or past it is read or
// written, so a script sees the same list as if every note had been made at load. The
// play state makes the notes a little ahead of their spawning, a few each frame, so no
// frame makes thousands at once.
#include <cstdint>
#include <functional>
#include <vector>

#include "objects/Note.h"
#include "runtime/TypedArray.h"

namespace states {

class PendingNotes : public runtime::FrontQueue<runtime::Ref<objects::Note>> {
  using Base = runtime::FrontQueue<runtime::Ref<objects::Note>>;

 public:
  // A waiting entry: its time and the note's place in chart order.
  struct Waiting {
    double time;
    std::uint32_t slot;
  };
  // Makes the notes of slots `from` up to at least `atLeast` (exclusive) in chart order
  // into `made` (a hold whole); returns where it stopped.
  using Maker = std::function<std::size_t(std::size_t from, std::size_t atLeast,
                                          std::vector<runtime::Ref<objects::Note>>& made)>;

  // Drops what the queue holds and waits for `order` (time order) of `slots` notes.
  void wait(std::vector<Waiting> order, std::size_t slots, Maker make);

  int length() const override;
  runtime::Dynamic at(int index) const override;
  void setAt(int index, const runtime::Dynamic& v) override;
  void insertAt(int index, const runtime::Dynamic& v) override;
  void removeAt(int index) override;
  void clearAll() override;

  // The first entry, made if need be, after dropping empty entries at the front.
  runtime::Ref<objects::Note> front();
  // Makes the first `count` entries (all there are when fewer).
  void bring(std::size_t count);
  // Makes the waiting entries timed before `limit`.
  void bringBefore(double limit);
  // Every entry made: the whole queue in `items`.
  const std::deque<runtime::Ref<objects::Note>>& all();
  // Makes, in chart order, the next `most` notes (a hold whole) when those of the waiting
  // entries timed before `horizon` are not all made; whether it made any.
  bool makeAhead(double horizon, std::size_t most);
  // The waiting entries timed before `limit`, without making them.
  int countBefore(double limit) const;
  // Each waiting note already made, without making more.
  void forEachMade(const std::function<void(objects::Note&)>& fn);
  // Entries not made yet.
  std::size_t unmade() const { return order_.size() - next_; }
  // The chart's notes made so far (made ones run ahead of the entries, in chart order).
  std::size_t madeSoFar() const { return madeUpTo_; }

 private:
  void forget();

  std::vector<Waiting> order_;
  std::size_t next_ = 0;
  // Notes made ahead of their turn (the chart's order is not the time order), by slot.
  std::vector<runtime::Ref<objects::Note>> made_;
  std::size_t madeUpTo_ = 0;
  // How far the making ahead has looked in `order_`, and the slots the entries seen so far need.
  std::size_t aheadSeen_ = 0;
  std::size_t aheadUpTo_ = 0;
  Maker make_;
};

}  // namespace states

namespace runtime {

// A script writing the queue by name gives a queue of its kind; anything else, null
// included, leaves an empty queue, since the play state reads it every frame.
template <>
struct Convert<Ref<states::PendingNotes>> {
  static Dynamic to(const Ref<states::PendingNotes>& v) { return Dynamic(static_cast<Object*>(v.get())); }
  static Ref<states::PendingNotes> from(const Dynamic& v) {
    if (auto* queue = v.as<states::PendingNotes>()) return Ref<states::PendingNotes>(queue);
    return make<states::PendingNotes>();
  }
};

}  // namespace runtime
