/*
 * Turns a picture and a frame list into a collection of named frames, for lists in XML or in plain
 * "name = x y width height" lines. Both readers get the graphic first, then the text of the list,
 * then ask the cache for a collection already made from the same graphic and text. Only a fresh
 * collection is filled; bad entries are left out or noted, and the trace gets a summary instead of
 * a line for each. A missing picture gives null, while an unreadable or damaged list still gives a
 * collection, with whatever frames could be read.
 */
#include "flixel/graphics/frames/FlxAtlasFrames.h"

#include "openfl/utils/Assets.h"

#include <pugixml.hpp>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "flixel/system/frontEnds/BitmapFrontEnd.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Trace.h"
#include "runtime/sys/RegularFile.h"

namespace flixel::graphics::frames {

namespace {

// The graphic is requested as shared, so naming the same path again finds the same graphic, on
// which the frame cache depends.
runtime::Ref<FlxGraphic> graphicOf(const runtime::Dynamic& source, const char* who) {
  auto g = FlxGraphic::fromDynamic(source);
  if (!g) runtime::trace(std::string(who) + ": no picture for " + source.toString());
  return g;
}

// The frames read before for this graphic from the same description (fresh false), or a new
// collection remembered for it, to be filled by the caller: a sheet used by many sprites
// is parsed once.
runtime::Ref<FlxAtlasFrames> framesFor(const runtime::Ref<FlxGraphic>& graphic, const std::string& cacheKey,
                                       bool& fresh) {
  auto& cache = system::frontEnds::BitmapFrontEnd::instance();
  fresh = false;
  // The cast gives null both when nothing is stored and when the stored collection is of another
  // type; either way a new one is made.
  if (auto* known = dynamic_cast<FlxAtlasFrames*>(cache.findFrames(graphic.get(), cacheKey)))
    return runtime::Ref<FlxAtlasFrames>(known);
  auto frames = runtime::make<FlxAtlasFrames>(graphic);
  // Stored before it is filled, so a damaged list is also remembered and is not parsed and traced
  // again for each sprite.
  cache.addFrames(graphic.get(), cacheKey, frames);
  fresh = true;
  return frames;
}

// Empty text counts as blank too, since the search finds nothing in it.
bool blank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

// Names the list in the lines about it (the file read, else the picture's list) and
// tells a blank one; false when there is nothing to read. A file that could not be read
// was told by readDescription.
bool nameAndCheckNotBlank(const std::string& text, const std::string& description, std::string& file,
                          const FlxGraphic& graphic) {
  const bool fromFile = !file.empty();
  // The name is filled in before the blank test because the callers use it in their later trace
  // lines as well.
  if (!fromFile) file = "the frame list of " + graphic.key;
  if (!blank(text)) return true;
  if (fromFile || blank(description)) runtime::traceDamagedFile(file, "empty");
  return false;
}

bool isTrue(const pugi::xml_attribute& a) {
  // Only these exact spellings count; "True" or "yes" reads as false.
  std::string v = a.as_string();
  return v == "true" || v == "1";
}

// Whether an attribute holds a finite number and nothing else (spaces around it aside).
bool isNumber(const pugi::xml_attribute& a) {
  const char* text = a.as_string();
  char* end = nullptr;
  const double v = std::strtod(text, &end);
  // An empty value leaves end at the start, and "inf" or "nan" parse but are not finite. "12px"
  // stops at the p and fails the last test, while "12 " passes.
  if (end == text || !std::isfinite(v)) return false;
  while (*end == ' ' || *end == '\t' || *end == '\r' || *end == '\n') ++end;
  return *end == '\0';
}

// The first of a SubTexture's place and size attributes that is there but holds no
// number (it reads as 0), as `name="value"`; "" when all of them are numbers.
std::string firstNotANumber(const pugi::xml_node& t) {
  for (const char* attr : {"x", "y", "width", "height", "frameX", "frameY", "frameWidth", "frameHeight"}) {
    pugi::xml_attribute a = t.attribute(attr);
    // An absent attribute is passed over here: the frame ones are optional, and the caller has
    // already checked the others.
    if (a && !isNumber(a)) return std::string(attr) + "=\"" + runtime::traceSnippet(a.as_string()) + "\"";
  }
  return {};
}

}  // namespace

std::string FlxAtlasFrames::readDescription(const std::string& text, std::string* fileName) {
  // A line break or "<" marks the text as the list itself, so it is returned without looking for a
  // file.
  if (text.empty() || text.find('\n') != std::string::npos || text.find('<') != std::string::npos) return text;
  std::error_code ec;
  // An asset id ("shared:assets/shared/x.xml") names the file below its library prefix.
  std::string file = std::filesystem::is_regular_file(text, ec) ? text : openfl::utils::Assets::getPath(text);
  // Text that names no file is treated as a list, which lets a one-line list such as "a = 0 0 8 8"
  // work.
  if (!std::filesystem::exists(file, ec)) return text;
  std::string why;
  std::optional<std::string> read = runtime::sys::RegularFile::read(file, why);
  if (!read) {
    runtime::trace("FlxAtlasFrames: cannot read the frame list, no frames from it: " + why);
    // The file name stays unset here, which is how the caller can tell a failed read from an empty
    // file.
    return {};
  }
  if (fileName) *fileName = file;
  return std::move(*read);
}

runtime::Ref<FlxAtlasFrames> FlxAtlasFrames::fromSparrow(const runtime::Dynamic& source,
                                                         const std::string& description) {
  auto graphic = graphicOf(source, "FlxAtlasFrames.fromSparrow");
  if (!graphic) return nullptr;
  std::string file;
  const std::string text = readDescription(description, &file);
  bool fresh = false;
  // The key is made of the list's content, not its path, so a file whose content has changed is
  // parsed anew. The prefix keeps the two formats apart when their text is equal.
  auto frames = framesFor(graphic, "sparrow\n" + text, fresh);
  if (!fresh) return frames;
  if (!nameAndCheckNotBlank(text, description, file, *graphic)) return frames;
  pugi::xml_document doc;
  pugi::xml_parse_result parsed = doc.load_string(text.c_str());
  if (!parsed) {
    runtime::traceDamagedFile(
        file, std::string("not XML: ") + parsed.description() + " at byte " + std::to_string(parsed.offset));
    return frames;
  }
  pugi::xml_node atlas = doc.child("TextureAtlas");
  if (!atlas) {
    runtime::traceDamagedFile(file, "no TextureAtlas in it");
    return frames;
  }
  int lacking = 0, notNumbers = 0;
  std::string firstNotNumber;
  for (pugi::xml_node t : atlas.children("SubTexture")) {
    pugi::xml_attribute name = t.attribute("name"), x = t.attribute("x"), y = t.attribute("y"),
                        w = t.attribute("width"), h = t.attribute("height");
    // A piece cannot be placed without all five, so it is skipped and counted; the rest of the
    // list is still read.
    if (!name || !x || !y || !w || !h) {
      ++lacking;
      continue;
    }
    // The count rises only for an entry with a bad value, and only the first such entry is kept as
    // the example. The entry is not skipped.
    if (std::string bad = firstNotANumber(t); !bad.empty() && !notNumbers++)
      firstNotNumber = "\"" + runtime::traceSnippet(name.as_string()) + "\" " + bad;
    const bool rotated = isTrue(t.attribute("rotated"));
    // All four are needed; with only some of them present the piece is treated as untrimmed.
    const bool trimmed =
        t.attribute("frameX") && t.attribute("frameY") && t.attribute("frameWidth") && t.attribute("frameHeight");
    math::FlxRect rect(x.as_double(), y.as_double(), w.as_double(), h.as_double());
    double sx = 0, sy = 0, sw = rect.width, sh = rect.height;
    if (trimmed) {
      sx = t.attribute("frameX").as_double();
      sy = t.attribute("frameY").as_double();
      sw = t.attribute("frameWidth").as_double();
      sh = t.attribute("frameHeight").as_double();
    } else if (rotated) {
      // A rotated piece lies on its side in the sheet, so a 30 x 50 area stands for a 50 x 30
      // source. Trimmed pieces take their source size from the list and need no swap.
      std::swap(sw, sh);
    }
    // The list gives the trim as a negative position, so the sign is turned: frameX = -5 becomes
    // an offset of 5.
    frames->addAtlasFrame(rect, sw, sh, -sx, -sy, name.as_string(), rotated ? -90 : 0, isTrue(t.attribute("flipX")),
                          isTrue(t.attribute("flipY")));
  }
  if (lacking)
    runtime::traceDamagedFile(
        file, "a SubTexture lacks name, x, y, width or height (" + std::to_string(lacking) + " of them); skipped");
  if (notNumbers)
    runtime::traceDamagedFile(file, std::to_string(notNumbers) +
                                        " SubTextures have a place or size that is not a number (the first: " +
                                        firstNotNumber + "); read as 0");
  return frames;
}

runtime::Ref<FlxAtlasFrames> FlxAtlasFrames::fromSpriteSheetPacker(const runtime::Dynamic& source,
                                                                   const std::string& description) {
  auto graphic = graphicOf(source, "FlxAtlasFrames.fromSpriteSheetPacker");
  if (!graphic) return nullptr;
  std::string file;
  const std::string text = readDescription(description, &file);
  bool fresh = false;
  auto frames = framesFor(graphic, "packer\n" + text, fresh);
  if (!fresh) return frames;
  if (!nameAndCheckNotBlank(text, description, file, *graphic)) return frames;
  // A list cut short or filled with junk is told once, with its first bad line.
  int skipped = 0;
  std::string firstSkipped;
  auto skip = [&](const std::string& line) {
    // The count is tested before it rises, so only the first bad line is stored.
    if (!skipped++) firstSkipped = runtime::traceSnippet(line);
  };
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    // Splitting at "\n" leaves the "\r" of Windows line ends behind.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t eq = line.find('=');
    // Blank lines are allowed and do not count as skipped.
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    if (eq == std::string::npos) {
      skip(line);
      continue;
    }
    std::string name = line.substr(0, eq);
    // For a name of spaces only, npos + 1 wraps to 0 and the whole name is erased, leaving it
    // empty.
    name.erase(name.find_last_not_of(" \t") + 1);
    name.erase(0, name.find_first_not_of(" \t"));
    std::istringstream numbers(line.substr(eq + 1));
    double x, y, w, h;
    // Four numbers must follow the first "="; text after the fourth is ignored. "run = 0 0 32 48"
    // gives a 32 x 48 frame at the top left corner.
    if (!(numbers >> x >> y >> w >> h)) {
      skip(line);
      continue;
    }
    // This format carries no trim or rotation, so the source size equals the area and the offset
    // is 0.
    frames->addAtlasFrame(math::FlxRect(x, y, w, h), w, h, 0, 0, name);
  }
  if (skipped)
    runtime::traceDamagedFile(file, std::to_string(skipped) +
                                        " lines are not \"name = x y width height\" (the first: \"" + firstSkipped +
                                        "\"); skipped");
  return frames;
}

}  // namespace flixel::graphics::frames

VORTA_REGISTER(flixel::graphics::frames::FlxAtlasFrames, "flixel.graphics.frames.FlxAtlasFrames",
               flixel::graphics::frames::FlxFramesCollection) {
  using flixel::graphics::frames::FlxAtlasFrames;
  // A null description from a script becomes empty text, which is then reported as an empty list.
  auto text = [](const runtime::Dynamic& d) { return d.isNull() ? std::string() : d.toString(); };
  b.staticMethod("fromSparrow", [=](const runtime::Dynamic& s,
                                    const runtime::Dynamic& d) { return FlxAtlasFrames::fromSparrow(s, text(d)); })
      .staticMethod("fromTexturePackerXml",
                    [=](const runtime::Dynamic& s, const runtime::Dynamic& d) {
                      return FlxAtlasFrames::fromTexturePackerXml(s, text(d));
                    })
      .staticMethod("fromSpriteSheetPacker", [=](const runtime::Dynamic& s, const runtime::Dynamic& d) {
        return FlxAtlasFrames::fromSpriteSheetPacker(s, text(d));
      });
}
