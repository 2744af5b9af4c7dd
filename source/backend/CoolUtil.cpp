#include "backend/CoolUtil.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <sstream>
#include <unordered_map>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "backend/ContentFile.h"
#include "backend/GameFiles.h"
#include "backend/Records.h"
#include "backend/SafePath.h"
#include "flixel/util/FlxSave.h"
#include "lime/app/Application.h"
#include "openfl/display/BitmapData.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Trace.h"
#include "runtime/TypedArray.h"
#include "runtime/WorkBudget.h"
#include "runtime/sys/Sandbox.h"

namespace backend {

namespace {

bool isBlank(char c) { return c == ' ' || (c >= 9 && c <= 13); }

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The engine's colour text: "0x" or "#" with 6 (opaque) or 8 (ARGB) hexadecimal digits,
// or one of its colour names in any case.
std::optional<uint32_t> parseColor(std::string_view text) {
  std::string_view digits;
  if (text.starts_with("0x") || text.starts_with("0X"))
    digits = text.substr(2);
  else if (text.starts_with("#"))
    digits = text.substr(1);
  if (!digits.empty() && (digits.size() == 6 || digits.size() == 8)) {
    uint32_t value = 0;
    bool ok = true;
    for (char c : digits) {
      int d = hexDigit(c);
      if (d < 0) {
        ok = false;
        break;
      }
      value = value * 16 + static_cast<uint32_t>(d);
    }
    if (ok) return digits.size() == 6 ? value | 0xFF000000u : value;
  }
  static const std::pair<const char*, uint32_t> names[] = {
      {"TRANSPARENT", 0x00000000}, {"WHITE", 0xFFFFFFFF},   {"GRAY", 0xFF808080},   {"BLACK", 0xFF000000},
      {"GREEN", 0xFF008000},       {"LIME", 0xFF00FF00},    {"YELLOW", 0xFFFFFF00}, {"ORANGE", 0xFFFFA500},
      {"RED", 0xFFFF0000},         {"PURPLE", 0xFF800080},  {"BLUE", 0xFF0000FF},   {"BROWN", 0xFF8B4513},
      {"PINK", 0xFFFFC0CB},        {"MAGENTA", 0xFFFF00FF}, {"CYAN", 0xFF00FFFF}};
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const auto& [name, value] : names)
    if (upper == name) return value;
  return std::nullopt;
}

}  // namespace

std::string_view CoolUtil::trimmed(std::string_view text) {
  size_t a = 0, b = text.size();
  while (a < b && isBlank(text[a])) ++a;
  while (b > a && isBlank(text[b - 1])) --b;
  return text.substr(a, b - a);
}

std::string CoolUtil::trim(std::string_view text) { return std::string(trimmed(text)); }

std::vector<std::string> CoolUtil::split(std::string_view text, std::string_view separator) {
  std::vector<std::string> pieces;
  size_t start = 0;
  for (;;) {
    size_t at = text.find(separator, start);
    if (at == std::string_view::npos || separator.empty()) break;
    pieces.emplace_back(text.substr(start, at - start));
    start = at + separator.size();
  }
  pieces.emplace_back(text.substr(start));
  return pieces;
}

std::vector<std::string> CoolUtil::coolTextFile(std::string_view path, std::string_view scriptAction) {
  size_t colon = path.rfind(':');
  if (colon != std::string_view::npos) path = path.substr(colon + 1);
  if (!SafePath::check(path, "text file") || !GameFiles::exists(path)) return {};
  // A list that cannot be read (a folder, a pipe) is an empty one, after a line.
  const std::optional<std::string> text = GameFiles::tryReadText(path, scriptAction);
  if (!text) return {};
  // Lines of binary junk are shown as they are, after the line (once: the title reads
  // its lines on every visit).
  ContentFile::tellOnce(path, ContentFile::notText(*text)
                                  ? "not text (it holds binary bytes); its lines are shown as they are"
                                  : "");
  return listFromString(*text);
}

std::vector<std::string> CoolUtil::listFromString(std::string_view text) {
  std::vector<std::string> lines = split(trim(text), "\n");
  for (auto& line : lines) line = trim(line);
  return lines;
}

std::string CoolUtil::capitalize(std::string_view text) {
  std::string out(text);
  for (size_t i = 0; i < out.size(); ++i) {
    auto c = static_cast<unsigned char>(out[i]);
    out[i] = static_cast<char>(i == 0 ? std::toupper(c) : std::tolower(c));
  }
  return out;
}

double CoolUtil::floorDecimal(double value, int decimals) {
  if (decimals < 1) return std::floor(value);
  double factor = 1;
  for (int i = 0; i < decimals; ++i) factor *= 10;
  double scaled = std::floor(value * factor);
  // The intermediate is a 32-bit integer; outside that range the exact floor is kept.
  if (scaled >= INT_MIN && scaled <= INT_MAX) scaled = static_cast<int>(scaled);
  return scaled / factor;
}

double CoolUtil::quantize(double value, double snap) {
  runtime::trace(runtime::numberToString(snap));
  return std::floor(value * snap + 0.5) / snap;
}

std::vector<int> CoolUtil::numberArray(int max, int min) {
  std::vector<int> out;
  for (int i = min; i < max; ++i) out.push_back(i);
  return out;
}

uint32_t CoolUtil::colorFromString(std::string_view text) {
  std::string cleaned(text);
  size_t control = cleaned.find_first_of("\t\n\r");
  if (control != std::string::npos) cleaned.erase(control, 1);
  cleaned = trim(cleaned);
  if (cleaned.starts_with("0x") && cleaned.size() > 6) cleaned = cleaned.substr(cleaned.size() - 6);
  if (auto c = parseColor(cleaned)) return *c;
  if (auto c = parseColor("#" + cleaned)) return *c;
  return 0xFFFFFFFFu;
}

namespace {

using runtime::Dynamic;

uint32_t pixelAt(const Dynamic& bitmap, int x, int y) {
  if (auto* pixels = bitmap.as<openfl::display::BitmapData>()) return pixels->getPixel32(x, y);
  // A script's sprite may carry any picture object that answers getPixel32.
  Dynamic a[] = {Dynamic(x), Dynamic(y)};
  return static_cast<uint32_t>(static_cast<int64_t>(Records::callOn(bitmap, "getPixel32", a).toFloat()));
}

void spawnBrowser(const std::string& link) {
  std::string program = "xdg-open";
  char* argv[] = {program.data(), const_cast<char*>(link.c_str()), nullptr};
  pid_t pid;
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
    runtime::trace("Could not start xdg-open for " + link);
    return;
  }
  // xdg-open hands the link over and ends at once; reap it so no zombie stays.
  int status = 0;
  waitpid(pid, &status, 0);
}

}  // namespace

std::function<void(const std::string&)> CoolUtil::openLink = spawnBrowser;

uint32_t CoolUtil::dominantColor(const Dynamic& sprite) {
  constexpr uint32_t opaqueBlack = 0xFF000000u;
  runtime::Object* s = sprite.asObject();
  if (!s || !s->hasField("frameWidth") || !s->hasField("graphic")) return opaqueBlack;
  Dynamic bitmap = Records::get(s->getField("graphic"), "bitmap");
  if (bitmap.isNull()) return opaqueBlack;
  int width = s->getField("frameWidth").toInt(), height = s->getField("frameHeight").toInt();
  std::map<uint32_t, int> counts;
  for (int x = 0; x < width; ++x)
    for (int y = 0; y < height; ++y)
      if (uint32_t color = pixelAt(bitmap, x, y)) ++counts[color];
  counts[opaqueBlack] = 0;
  uint32_t best = 0;
  int bestCount = 0;
  for (const auto& [color, count] : counts) {
    if (count >= bestCount) {
      best = color;
      bestCount = count;
    }
  }
  return best;
}

std::string CoolUtil::getSavePath() {
  auto* app = lime::app::Application::current();
  if (!app) return "/";
  return app->metaValue("company") + "/" + flixel::util::FlxSave::validate(app->metaValue("file"));
}

void CoolUtil::browserLoad(std::string_view link) {
  std::string url(link);
  if (!url.starts_with("http://") && !url.starts_with("https://")) url = "http://" + url;
  openLink(url);
}

namespace {
// When each script last opened a link, and the refusal it was told of since, by script
// name: a script asking every frame gets a line for each reason every few seconds, not
// one a frame.
struct LinkUse {
  double openedAt = -std::numeric_limits<double>::infinity();  // none yet: the first opens
  // The refusal said since its last link opened, and when.
  std::string told;
  double toldAt = 0;
};
std::unordered_map<std::string, LinkUse>& linkUses() {
  static std::unordered_map<std::string, LinkUse> uses;
  return uses;
}
}  // namespace

double CoolUtil::scriptLinkGap = 5;
std::size_t CoolUtil::maxScriptLink = 4096;

void CoolUtil::scriptBrowserLoad(std::string_view link) {
  const std::string& script = runtime::WorkBudget::script();
  if (script.empty()) return browserLoad(link);
  const double now = runtime::WorkBudget::now();
  LinkUse& use = linkUses()[script];
  std::string refusal;
  if (link.size() > maxScriptLink) {
    refusal = "the link is longer than " + std::to_string(maxScriptLink) + " bytes";
  } else if (now - use.openedAt < scriptLinkGap) {
    std::ostringstream gap;
    gap << scriptLinkGap;
    refusal = "a script opens at most one link every " + gap.str() + " seconds";
  }
  if (!refusal.empty()) {
    if (use.told != refusal || now - use.toldAt >= scriptLinkGap) {
      runtime::trace(script + ": browserLoad refused: " + refusal);
      use.told = refusal;
      use.toldAt = now;
    }
    return;
  }
  use.openedAt = now;
  use.told.clear();  // a refusal after this one is said again
  runtime::WorkBudget::HostWork game;
  browserLoad(link);
}

}  // namespace backend

namespace {
runtime::Dynamic intList(const std::vector<int>& values) {
  auto list = runtime::make<runtime::TypedArray<int>>();
  list->items = values;
  return list;
}
}  // namespace

VORTA_REGISTER_STATIC(backend::CoolUtil, "backend.CoolUtil") {
  using backend::CoolUtil;
  using runtime::Dynamic;
  b.staticMethod("coolTextFile",
                 [](std::string path) -> Dynamic {
                   runtime::sys::Sandbox::checkNamedFile(path, "coolTextFile");
                   return backend::Records::stringList(CoolUtil::coolTextFile(path, "coolTextFile"));
                 })
      .staticMethod(
          "listFromString",
          [](std::string text) -> Dynamic { return backend::Records::stringList(CoolUtil::listFromString(text)); })
      .staticMethod("capitalize", [](std::string text) { return CoolUtil::capitalize(text); })
      .staticMethod("floorDecimal", &CoolUtil::floorDecimal)
      .staticMethod("quantize", &CoolUtil::quantize)
      .staticMethod("numberArray", [](int max, int min) -> Dynamic { return intList(CoolUtil::numberArray(max, min)); })
      .staticMethod("colorFromString",
                    [](std::string text) { return static_cast<int>(CoolUtil::colorFromString(text)); })
      .staticMethod("dominantColor", [](Dynamic sprite) { return static_cast<int>(CoolUtil::dominantColor(sprite)); })
      .staticMethod("getSavePath", &CoolUtil::getSavePath)
      .staticMethod("browserLoad", [](std::string link) { CoolUtil::scriptBrowserLoad(link); });
}
