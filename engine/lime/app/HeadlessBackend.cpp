/*
 * Simulates a window, an event queue and a clock in plain members, so results depend on no display
 * or real time. Events are stamped as they enter the queue and leave it in order when polled.
 */
#include "lime/app/HeadlessBackend.h"

#include <cstdio>

namespace lime::app {

bool HeadlessBackend::openWindow(const ui::WindowAttributes& a) {
  open_ = true;
  title_ = a.title;
  width_ = a.width;
  height_ = a.height;
  fullscreen_ = a.fullscreen;
  return true;
}

void HeadlessBackend::windowSize(int& width, int& height) const {
  width = width_;
  height = height_;
}

void HeadlessBackend::resizeWindow(int width, int height) {
  // A size below 1 changes nothing and queues no event.
  if (width < 1 || height < 1) return;
  width_ = width;
  height_ = height;
  InputEvent resized;
  resized.type = InputEvent::Type::Resized;
  resized.x = width;
  resized.y = height;
  push(resized);
}

void HeadlessBackend::moveWindow(int x, int y) {
  x_ = x;
  y_ = y;
}

void HeadlessBackend::windowPosition(int& x, int& y) const {
  x = x_;
  y = y_;
}

void HeadlessBackend::pollEvents(std::vector<InputEvent>& out) {
  while (!queue_.empty()) {
    out.push_back(std::move(queue_.front()));
    queue_.pop_front();
  }
}

void HeadlessBackend::showMessageBox(const std::string& title, const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", title.c_str(), message.c_str());
}

void HeadlessBackend::sleepUntil(double time) {
  // Sleeping never turns the clock back: at 5, sleeping until 3 leaves it at 5.
  if (time > clock_) clock_ = time;
}

void HeadlessBackend::push(InputEvent event) {
  // Replaces any time the caller set, so the clock must be advanced before the push to give a
  // later stamp.
  event.time = clock_;
  queue_.push_back(std::move(event));
}

}  // namespace lime::app
