/*
 * Implements formats whose settings may each be unset, and their script class. Merging copies just
 * the settings that are present, and cloning is a merge into an empty format. In the binding, an
 * unset setting and a script null stand for each other in both directions.
 */
#include "openfl/text/TextFormat.h"

#include "runtime/ClassBuilder.h"

namespace openfl::text {

void TextFormat::merge(const TextFormat& o) {
  // Each test asks whether a setting is present, not whether it is true or nonzero. A format with
  // bold set to false therefore turns bold off, while one with bold unset leaves it on.
  if (o.font) font = o.font;
  if (o.size) size = o.size;
  if (o.color) color = o.color;
  if (o.bold) bold = o.bold;
  if (o.italic) italic = o.italic;
  if (o.align) align = o.align;
  if (o.letterSpacing) letterSpacing = o.letterSpacing;
}

runtime::Ref<TextFormat> TextFormat::clone() const {
  auto c = runtime::make<TextFormat>();
  c->merge(*this);
  return c;
}

}  // namespace openfl::text

namespace {

using openfl::text::TextFormat;
using runtime::Dynamic;

template <class T>
Dynamic optionalToDynamic(const std::optional<T>& v) {
  return v ? runtime::toDynamic(*v) : Dynamic();
}
template <class T>
void optionalFromDynamic(std::optional<T>& field, const Dynamic& v) {
  // Null clears the setting. Integers go through 64 bits, since a colour with alpha such as
  // 0xFFFFFFFF is 4294967295, too large to convert from a float straight to int.
  if (v.isNull())
    field.reset();
  else if constexpr (std::is_same_v<T, int>)
    field = static_cast<int>(static_cast<int64_t>(v.toFloat()));  // colours may arrive as floats
  else
    field = runtime::fromDynamic<T>(v);
}

// One nullable setting as a script property.
template <class T>
void bindOptional(runtime::ClassBuilder<TextFormat>& b, const char* name, std::optional<T> TextFormat::*member) {
  // The lambdas capture the member pointer by value because they are called long after this
  // function has returned.
  b.prop(
      name, [member](TextFormat& f) { return optionalToDynamic(f.*member); },
      [member](TextFormat& f, const Dynamic& v) { optionalFromDynamic(f.*member, v); });
}

}  // namespace

VORTA_REGISTER(openfl::text::TextFormat, "openfl.text.TextFormat", runtime::Object) {
  using runtime::arg;
  // Underline, url and target are taken and not kept.
  b.ctor(
      [](std::optional<std::string> font, std::optional<double> size, const Dynamic& color, std::optional<bool> bold,
         std::optional<bool> italic, const Dynamic&, const Dynamic&, const Dynamic&, std::optional<std::string> align) {
        // letterSpacing is no constructor argument, so it starts unset and scripts assign it as a
        // property.
        auto f = runtime::make<TextFormat>();
        f->font = font;
        f->size = size;
        optionalFromDynamic(f->color, color);  // colours may arrive as floats
        f->bold = bold;
        f->italic = italic;
        f->align = align;
        return f;
      },
      arg("font") = nullptr, arg("size") = nullptr, arg("color") = nullptr, arg("bold") = nullptr,
      arg("italic") = nullptr, arg("underline") = nullptr, arg("url") = nullptr, arg("target") = nullptr,
      arg("align") = nullptr);
  bindOptional(b, "font", &TextFormat::font);
  bindOptional(b, "size", &TextFormat::size);
  bindOptional(b, "color", &TextFormat::color);
  bindOptional(b, "bold", &TextFormat::bold);
  bindOptional(b, "italic", &TextFormat::italic);
  bindOptional(b, "align", &TextFormat::align);
  bindOptional(b, "letterSpacing", &TextFormat::letterSpacing);
}
