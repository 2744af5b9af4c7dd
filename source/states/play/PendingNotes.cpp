#include "states/play/PendingNotes.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace states {

using objects::Note;
using runtime::Dynamic;
using runtime::Ref;

void PendingNotes::wait(std::vector<Waiting> order, std::size_t slots, Maker make) {
  clearAll();
  order_ = std::move(order);
  made_.resize(slots);
  make_ = std::move(make);
  if (order_.empty()) forget();
}

void PendingNotes::forget() {
  order_ = {};
  next_ = 0;
  made_ = {};
  madeUpTo_ = 0;
  aheadSeen_ = aheadUpTo_ = 0;
  make_ = nullptr;
}

void PendingNotes::bring(std::size_t count) {
  while (items.size() < count && next_ < order_.size()) {
    const std::uint32_t slot = order_[next_].slot;
    // One note past the one reached, so it links to its next as it would at load.
    if (slot >= madeUpTo_ && make_) madeUpTo_ = make_(madeUpTo_, std::size_t(slot) + 2, made_);
    // A slot the maker could not reach stays an empty entry, which readers pass over.
    items.push_back(slot < made_.size() ? std::move(made_[slot]) : Ref<Note>());
    ++next_;
  }
  if (next_ >= order_.size() && make_) forget();
}

void PendingNotes::bringBefore(double limit) {
  std::size_t count = items.size();
  for (std::size_t i = next_; i < order_.size() && order_[i].time < limit; ++i) ++count;
  bring(count);
}

bool PendingNotes::makeAhead(double horizon, std::size_t most) {
  if (!make_) return false;
  // The entries are in time order: each frame looks on only from where the last stopped.
  aheadSeen_ = std::max(aheadSeen_, next_);
  for (; aheadSeen_ < order_.size() && order_[aheadSeen_].time < horizon; ++aheadSeen_)
    aheadUpTo_ = std::max<std::size_t>(aheadUpTo_, std::size_t(order_[aheadSeen_].slot) + 2);
  // A whole run at a time: what each run reads once before its notes is shared by more.
  if (madeUpTo_ >= aheadUpTo_) return false;
  const std::size_t from = madeUpTo_;
  madeUpTo_ = make_(madeUpTo_, SIZE_MAX - madeUpTo_ > most ? madeUpTo_ + most : SIZE_MAX, made_);
  return madeUpTo_ > from;
}

const std::deque<Ref<Note>>& PendingNotes::all() {
  bring(items.size() + unmade());
  return items;
}

Ref<Note> PendingNotes::front() {
  for (;;) {
    bring(1);
    if (items.empty() || items.front()) return items.empty() ? Ref<Note>() : items.front();
    items.pop_front();
  }
}

int PendingNotes::length() const { return static_cast<int>(items.size() + unmade()); }

// Reading an entry makes it: the list is const to its readers, not to its notes.
Dynamic PendingNotes::at(int index) const {
  if (index < 0) return Dynamic();
  const_cast<PendingNotes*>(this)->bring(std::size_t(index) + 1);
  return Base::at(index);
}

void PendingNotes::setAt(int index, const Dynamic& v) {
  if (index >= 0) bring(std::size_t(index) + 1);
  Base::setAt(index, v);
}

void PendingNotes::insertAt(int index, const Dynamic& v) {
  if (index > 0) bring(std::size_t(index));
  Base::insertAt(index, v);
}

void PendingNotes::removeAt(int index) {
  if (index >= 0) bring(std::size_t(index) + 1);
  Base::removeAt(index);
}

void PendingNotes::clearAll() {
  items.clear();
  forget();
}

int PendingNotes::countBefore(double limit) const {
  int count = 0;
  for (const Ref<Note>& n : items)
    if (n && n->strumTime < limit) ++count;
  for (std::size_t i = next_; i < order_.size(); ++i) {
    const Note* made = made_[order_[i].slot].get();
    if ((made ? made->strumTime : order_[i].time) < limit) ++count;
  }
  return count;
}

void PendingNotes::forEachMade(const std::function<void(Note&)>& fn) {
  for (const Ref<Note>& n : items)
    if (n) fn(*n);
  for (std::size_t i = next_; i < order_.size(); ++i)
    if (Note* made = made_[order_[i].slot].get()) fn(*made);
}

}  // namespace states
