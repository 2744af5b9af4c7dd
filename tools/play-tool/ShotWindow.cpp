/*
 * Brings up a window together with the process's render context, reads frames back from it and
 * takes both down again. A non-null window_ marks that open succeeded, and capture and close both
 * test it before they touch the render context. The size given to open is kept because capture
 * reads back that same rectangle.
 */
#include "ShotWindow.h"

#include <cstdlib>
#include <vector>

#include "lime/app/SdlBackend.h"
#include "openfl/render/GLRenderContext.h"
#include "openfl/render/PngCodec.h"
#include "openfl/render/RenderContext.h"

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

namespace playtool {

// Defined here, where SdlBackend is a complete type: the header only forward-declares it, and
// unique_ptr needs the full type to delete it.
ShotWindow::ShotWindow() = default;
ShotWindow::~ShotWindow() { close(); }

bool ShotWindow::open(int width, int height, std::string& error) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    error = "--shot needs a display (run it under xvfb-run)";
    return false;
  }
#ifdef __SANITIZE_ADDRESS__
  // The display and GL driver libraries keep blocks for the life of the process.
  __lsan_disable();
#endif
  window_ = std::make_unique<lime::app::SdlBackend>();
  lime::ui::WindowAttributes attributes;
  attributes.title = "play-tool";
  attributes.width = width;
  attributes.height = height;
  if (!window_->openWindow(attributes)) {
    // Back to null, so a later capture reports an error and close leaves the render context alone,
    // as none was installed here.
    window_.reset();
    error = "no window could be opened for --shot";
    return false;
  }
  width_ = width;
  height_ = height;
  openfl::render::RenderContext::install(std::make_unique<openfl::render::GLRenderContext>());
  return true;
}

bool ShotWindow::capture(const std::string& file, std::string& error) const {
  std::vector<uint32_t> pixels;
  // The null test comes first, so the render context is not asked for before a window is open.
  if (!window_ || !openfl::render::RenderContext::instance().readPixels(nullptr, 0, 0, width_, height_, pixels)) {
    error = "the frame could not be read back";
    return false;
  }
  // The window has no alpha of its own to keep: every pixel is shown opaque.
  for (uint32_t& p : pixels) p |= 0xFF000000;
  return openfl::render::PngCodec::encodeFile(file, width_, height_, pixels.data(), error);
}

void ShotWindow::close() {
  if (!window_) return;
  openfl::render::RenderContext::install(nullptr);
  window_.reset();
}

}  // namespace playtool
