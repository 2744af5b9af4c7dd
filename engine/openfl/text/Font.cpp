/*
 * Turns a font class or font object into a registered font. registerFont hands the name and file
 * to lime's font registry, which text layout looks names up in, and keeps the instance in one list
 * shared by the whole process. enumerateFonts returns a copy of that list, so callers can change
 * theirs freely.
 */
#include "openfl/text/Font.h"

#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ClassValue.h"
#include "runtime/Trace.h"

namespace openfl::text {

namespace {
std::vector<runtime::Ref<Font>>& registered() {
  static std::vector<runtime::Ref<Font>> list;
  return list;
}
}  // namespace

bool Font::registerFont(const runtime::Dynamic& font) {
  runtime::Dynamic instance = font;
  // A class is instantiated without arguments so that its constructor can fill in name and path.
  // One that cannot be created becomes null and is refused below, like an object of another type.
  if (auto* cls = font.as<runtime::ClassValue>())
    instance = cls->info() && cls->info()->canCreate() ? cls->info()->create({}) : runtime::Dynamic();
  auto* f = instance.as<Font>();
  if (!f || f->name.empty() || f->path.empty()) {
    runtime::trace("Font.registerFont: not a font with a name and a file: " + font.toString());
    return false;
  }
  lime::text::Font::registerFont(f->name, f->path);
  registered().emplace_back(f);
  return true;
}

std::vector<runtime::Ref<Font>> Font::enumerateFonts() { return registered(); }

}  // namespace openfl::text

VORTA_REGISTER(openfl::text::Font, "openfl.text.Font", lime::text::Font) {
  using openfl::text::Font;
  b.ctor<>()
      .field("fontName", &Font::name)
      .field("fontStyle", &Font::fontStyle)
      .field("fontType", &Font::fontType)
      .staticMethod("registerFont", [](const runtime::Dynamic& f) { Font::registerFont(f); })
      .staticMethod(
          "enumerateFonts",
          [](bool) {
            auto list = runtime::make<runtime::Array>();
            for (auto& f : Font::enumerateFonts()) list->push(runtime::Dynamic(static_cast<runtime::Object*>(f.get())));
            return list;
          },
          runtime::arg("enumerateDeviceFonts") = false);
}
