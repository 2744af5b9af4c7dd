/*
 * Fronts the JSON readers and writer, and exposes strict parsing and stringifying to scripts. The
 * C++ entry points only pick a reader or the writer's options, and let JsonError through. The
 * script bindings call those entry points and turn JsonError into ScriptError.
 */
#include "runtime/Json.h"

#include "runtime/ClassBuilder.h"
#include "runtime/JsonWriter.h"
#include "runtime/LenientJsonReader.h"
#include "runtime/ScriptError.h"
#include "runtime/StrictJsonReader.h"

namespace runtime {

Dynamic Json::parse(std::string_view text, std::string_view fileName) { return StrictJsonReader::read(text, fileName); }

Dynamic Json::parseLenient(std::string_view text, std::string_view fileName) {
  return LenientJsonReader::read(text, fileName);
}

std::string Json::stringify(const Dynamic& value, std::string_view space) { return JsonWriter::write(value, space); }

// The final true asks for digits that read back exactly: a third comes out as 0.333333333333333
// from stringify, but with 17 digits here.
std::string Json::writeOrdered(const Dynamic& value) { return JsonWriter::write(value, "\t", true); }

std::string Json::writeCompact(const Dynamic& value) { return JsonWriter::write(value, {}, true); }

}  // namespace runtime

// Scripts see haxe.Json.parse(text) and haxe.Json.stringify(value, ?replacer, ?space);
// errors reach them as catchable script errors.
VORTA_REGISTER_STATIC(runtime::Json, "haxe.Json") {
  using runtime::arg;
  using runtime::Dynamic;
  b.staticMethod(
       "parse",
       [](const Dynamic& text) -> Dynamic {
         // Only text is parsed: a number is not turned into its text form first.
         if (!text.isString()) throw runtime::ScriptError("haxe.Json.parse: the text must be a String");
         // The message, with its line number, is carried over unchanged; only the exception type
         // differs.
         try {
           return runtime::Json::parse(text.asString().view());
         } catch (const runtime::JsonError& e) {
           throw runtime::ScriptError(e.what());
         }
       },
       arg("text") = nullptr)
      .staticMethod(
          "stringify",
          [](const Dynamic& value, const Dynamic&, const std::string& space) -> Dynamic {
            // The replacer is accepted only to hold its place, so that space stays the third
            // argument; its value is ignored.
            try {
              return Dynamic(runtime::Json::stringify(value, space));
            } catch (const runtime::JsonError& e) {
              throw runtime::ScriptError(e.what());
            }
          },
          arg("value") = nullptr, arg("replacer") = nullptr, arg("space") = "");
}
