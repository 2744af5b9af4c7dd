/*
 * Holds one shared pointer to the installed view; while it is null, current() answers with a
 * static default view, so install(nullptr) restores that fallback.
 */
#include "backend/PlayStateView.h"

namespace backend {

namespace {
const PlayStateView*& installed() {
  static const PlayStateView* view = nullptr;
  return view;
}
}  // namespace

const PlayStateView& PlayStateView::current() {
  static const PlayStateView fallback;
  const PlayStateView* view = installed();
  return view ? *view : fallback;
}

void PlayStateView::install(const PlayStateView* view) { installed() = view; }

}  // namespace backend
