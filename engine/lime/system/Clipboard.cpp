/*
 * Passes clipboard reads and writes straight to the backend instance, keeping no copy here, and
 * offers them to scripts as one static property.
 */
#include "lime/system/Clipboard.h"

#include "lime/app/Backend.h"
#include "runtime/ClassBuilder.h"

namespace lime::system {

std::string Clipboard::getText() { return app::Backend::instance().clipboardText(); }
void Clipboard::setText(const std::string& text) { app::Backend::instance().setClipboardText(text); }

}  // namespace lime::system

VORTA_REGISTER_STATIC(lime::system::Clipboard, "lime.system.Clipboard") {
  using lime::system::Clipboard;
  b.staticProp("text", &Clipboard::getText, &Clipboard::setText);
}
