/*
 * Splits path text into folder, name and extension, puts it back together, and exposes this to
 * scripts. The helpers that drop or swap a part build a Path, change one optional member and let
 * toString reassemble the text. join, normalize and the slash helpers work on the text itself,
 * without a Path. Nothing here touches the disk.
 */
#include "runtime/haxe/io/Path.h"

#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"

namespace runtime::haxe::io {

Path::Path(std::string_view path) {
  // These two are folders, not a name with an empty extension. With file left empty, toString
  // gives "../" for "..".
  if (path == "." || path == "..") {
    dir = std::string(path);
    return;
  }
  size_t slash = path.rfind('/'), back = path.rfind('\\');
  size_t cut = std::string_view::npos;
  // The later of the two separators wins: in "x/y\z.png" the slash is at 1 and the backslash at 3,
  // so dir is "x/y" and backslash is set.
  if (slash != std::string_view::npos && (back == std::string_view::npos || slash > back)) {
    cut = slash;
  } else if (back != std::string_view::npos) {
    cut = back;
    backslash = true;
  }
  if (cut != std::string_view::npos) {
    dir = std::string(path.substr(0, cut));
    // The folder is cut off before the dot is looked for, so "a.b/c" has no extension.
    path = path.substr(cut + 1);
  }
  size_t dot = path.rfind('.');
  if (dot != std::string_view::npos) {
    // A name ending in a dot gets an empty ext rather than none, which lets toString restore the
    // dot. For ".hidden" file is empty and ext is "hidden".
    ext = std::string(path.substr(dot + 1));
    file = std::string(path.substr(0, dot));
  } else {
    file = std::string(path);
  }
}

std::string Path::toString() const {
  std::string out;
  // An empty dir still writes its separator: "/" has dir "" and comes back as "/", while a missing
  // dir writes nothing.
  if (dir) out = *dir + (backslash ? "\\" : "/");
  out += file;
  if (ext) out += "." + *ext;
  return out;
}

std::string Path::withoutExtension(std::string_view path) {
  Path p(path);
  p.ext.reset();
  return p.toString();
}

std::string Path::withoutDirectory(std::string_view path) {
  Path p(path);
  p.dir.reset();
  return p.toString();
}

std::string Path::directory(std::string_view path) { return Path(path).dir.value_or(""); }

std::string Path::extension(std::string_view path) { return Path(path).ext.value_or(""); }

std::string Path::withExtension(std::string_view path, std::string_view ext) {
  Path p(path);
  p.ext = std::string(ext);
  return p.toString();
}

std::string Path::join(const std::vector<std::string>& parts) {
  std::string path;
  bool first = true;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    // With "a", "", "b/", "../c" the path grows to "a", "a/b/", then "a/b/../c", which normalize
    // turns into "a/c".
    path = first ? part : addTrailingSlash(path) + part;
    first = false;
  }
  return first ? std::string() : normalize(path);
}

std::string Path::normalize(std::string_view input) {
  std::string path(input);
  for (char& c : path)
    if (c == '\\') c = '/';
  // Returned early because the folding below drops a trailing slash and would leave nothing.
  if (path == "/") return path;
  // The tokens are views into the local path, which must not change until they are joined.
  std::vector<std::string_view> target;
  std::string_view v = path;
  for (size_t from = 0;;) {
    size_t at = v.find('/', from);
    std::string_view token = v.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from);
    // A ".." with nothing to cancel is kept, so "../../a" survives unchanged.
    if (token == ".." && !target.empty() && target.back() != "..") {
      target.pop_back();
    } else if (token.empty()) {
      // An empty token stands for a leading, doubled or trailing slash. A leading one is kept only
      // for a path that starts with "/", so that joining gives the slash back.
      if (!target.empty() || (!path.empty() && path[0] == '/')) target.push_back(token);
    } else if (token != ".") {
      target.push_back(token);
    }
    if (at == std::string_view::npos) break;
    from = at + 1;
  }
  std::string joined;
  for (size_t i = 0; i < target.size(); ++i) {
    if (i) joined += '/';
    joined += target[i];
  }
  // Fold runs of slashes into one (a slash right after "x:" is kept as it is) and drop
  // a trailing one.
  std::string out;
  bool colon = false, slashes = false;
  for (char c : joined) {
    if (c == ':') {
      out += ':';
      colon = true;
    } else if (c == '/' && !colon) {
      slashes = true;
    } else {
      colon = false;
      if (slashes) {
        out += '/';
        slashes = false;
      }
      out += c;
    }
  }
  return out;
}

std::string Path::addTrailingSlash(std::string_view path) {
  if (path.empty()) return "/";
  size_t slash = path.rfind('/'), back = path.rfind('\\');
  // The last separator in the text decides which kind is added: "a\b" gets a backslash, "a" has
  // none and gets a slash.
  bool useBack = back != std::string_view::npos && (slash == std::string_view::npos || back > slash);
  char last = path.back();
  if (useBack) return last == '\\' ? std::string(path) : std::string(path) + "\\";
  return last == '/' ? std::string(path) : std::string(path) + "/";
}

std::string Path::removeTrailingSlashes(std::string_view path) {
  while (!path.empty() && (path.back() == '/' || path.back() == '\\')) path.remove_suffix(1);
  return std::string(path);
}

bool Path::isAbsolute(std::string_view path) {
  if (!path.empty() && path[0] == '/') return true;
  if (path.size() > 1 && path[1] == ':') return true;
  return path.substr(0, 2) == "\\\\";
}

}  // namespace runtime::haxe::io

namespace {
using runtime::Dynamic;
// Scripts see a missing part as null, and assigning null clears it; an empty string stays a
// present part.
Dynamic optionalText(const std::optional<std::string>& v) { return v ? Dynamic(*v) : Dynamic(); }
std::optional<std::string> fromOptional(const Dynamic& v) {
  return v.isNull() ? std::nullopt : std::optional<std::string>(v.toString());
}
}  // namespace

VORTA_REGISTER(runtime::haxe::io::Path, "haxe.io.Path", runtime::Object) {
  using runtime::haxe::io::Path;
  using S = const std::string&;
  b.ctor<std::string>()
      .prop(
          "dir", [](Path& p) { return optionalText(p.dir); },
          [](Path& p, const Dynamic& v) { p.dir = fromOptional(v); })
      .field("file", &Path::file)
      .prop(
          "ext", [](Path& p) { return optionalText(p.ext); },
          [](Path& p, const Dynamic& v) { p.ext = fromOptional(v); })
      .field("backslash", &Path::backslash)
      .method("toString", [](Path& p) { return p.toString(); })
      .staticMethod("withoutExtension", [](S p) { return Path::withoutExtension(p); })
      .staticMethod("withoutDirectory", [](S p) { return Path::withoutDirectory(p); })
      .staticMethod("directory", [](S p) { return Path::directory(p); })
      .staticMethod("extension", [](S p) { return Path::extension(p); })
      .staticMethod("withExtension", [](S p, S e) { return Path::withExtension(p, e); })
      .staticMethod("join",
                    [](const Dynamic& parts) {
                      std::vector<std::string> list;
                      // Anything but an array leaves the list empty, so the result is "". Null
                      // elements are skipped.
                      if (auto* a = parts.as<runtime::ArrayBase>())
                        for (int i = 0; i < a->length(); ++i)
                          if (!a->at(i).isNull()) list.push_back(a->at(i).toString());
                      return Path::join(list);
                    })
      .staticMethod("normalize", [](S p) { return Path::normalize(p); })
      .staticMethod("addTrailingSlash", [](S p) { return Path::addTrailingSlash(p); })
      .staticMethod("removeTrailingSlashes", [](S p) { return Path::removeTrailingSlashes(p); })
      .staticMethod("isAbsolute", [](S p) { return Path::isAbsolute(p); });
}
