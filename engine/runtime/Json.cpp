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

std::string Json::writeOrdered(const Dynamic& value) { return JsonWriter::write(value, "\t", true); }

std::string Json::writeCompact(const Dynamic& value) { return JsonWriter::write(value, {}, true); }

}  // namespace runtime

// Scripts see haxe.Json.parse(text) and haxe.Json.stringify(value, ?replacer, ?space);
// errors reach them as catchable script errors.
VORTA_REGISTER_STATIC(runtime::Json, "haxe.Json") {
  using runtime::Args;
  using runtime::Dynamic;
  b.staticMethod("parse", [](Args a) -> Dynamic {
     if (a.empty() || !a[0].isString()) throw runtime::ScriptError("haxe.Json.parse: the text must be a String");
     try {
       return runtime::Json::parse(a[0].asString().view());
     } catch (const runtime::JsonError& e) {
       throw runtime::ScriptError(e.what());
     }
   }).staticMethod("stringify", [](Args a) -> Dynamic {
    Dynamic value = a.empty() ? Dynamic() : a[0];
    std::string space = a.size() > 2 && !a[2].isNull() ? a[2].toString() : std::string();
    try {
      return Dynamic(runtime::Json::stringify(value, space));
    } catch (const runtime::JsonError& e) {
      throw runtime::ScriptError(e.what());
    }
  });
}
