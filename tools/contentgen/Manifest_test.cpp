// Checks the generated game folder against the generator's manifest, and the generator's
// output for stability from run to run.
#include <gtest/gtest.h>
#include <png.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kGame = VORTA_GAME_DIR;

struct Row {
  std::string path, kind;
  std::vector<std::string> details;
  int line = 0;
};

std::vector<std::string> splitTabs(const std::string& line) {
  std::vector<std::string> cols;
  std::stringstream ss(line);
  std::string col;
  while (std::getline(ss, col, '\t')) cols.push_back(col);
  return cols;
}

std::vector<Row> readManifest() {
  const fs::path file = fs::path(CONTENTGEN_DIR) / "manifest.tsv";
  std::ifstream in(file);
  EXPECT_TRUE(in.good()) << file;
  std::vector<Row> rows;
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    if (line.empty() || line[0] == '#') continue;
    auto cols = splitTabs(line);
    Row r;
    r.line = n;
    r.path = cols.at(0);
    r.kind = cols.size() > 1 ? cols[1] : "";
    r.details.assign(cols.begin() + std::min<size_t>(2, cols.size()), cols.end());
    rows.push_back(r);
  }
  return rows;
}

struct Picture {
  bool ok = false;
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
};

Picture decodePng(const fs::path& file) {
  Picture p;
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, file.c_str())) return p;
  img.format = PNG_FORMAT_RGBA;
  p.rgba.resize(PNG_IMAGE_SIZE(img));
  if (!png_image_finish_read(&img, nullptr, p.rgba.data(), 0, nullptr)) return p;
  p.w = static_cast<int>(img.width);
  p.h = static_cast<int>(img.height);
  p.ok = p.w > 0 && p.h > 0;
  return p;
}

struct Frame {
  std::string name;
  int x, y, w, h, fx, fy, fw, fh;
};

std::vector<Frame> readFrames(const fs::path& xml, std::string* imagePath) {
  pugi::xml_document doc;
  std::vector<Frame> frames;
  if (!doc.load_file(xml.c_str())) return frames;
  auto atlas = doc.child("TextureAtlas");
  if (imagePath) *imagePath = atlas.attribute("imagePath").as_string();
  for (auto t : atlas.children("SubTexture")) {
    frames.push_back({t.attribute("name").as_string(), t.attribute("x").as_int(), t.attribute("y").as_int(),
                      t.attribute("width").as_int(), t.attribute("height").as_int(), t.attribute("frameX").as_int(),
                      t.attribute("frameY").as_int(), t.attribute("frameWidth").as_int(),
                      t.attribute("frameHeight").as_int()});
  }
  return frames;
}

// Frames are named prefix + four digits; this gives the prefix, or "" for other names.
std::string prefixOf(const std::string& name) {
  if (name.size() < 5) return "";
  for (size_t i = name.size() - 4; i < name.size(); ++i)
    if (name[i] < '0' || name[i] > '9') return "";
  return name.substr(0, name.size() - 4);
}

std::map<std::string, int> prefixCounts(const std::vector<Frame>& frames) {
  std::map<std::string, int> counts;
  for (const Frame& f : frames) ++counts[prefixOf(f.name)];
  return counts;
}

nlohmann::json readJson(const fs::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in, nullptr, false);
}

std::string readText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

fs::path image(const std::string& key, const char* ext = ".png") { return kGame / "assets/images" / (key + ext); }

}  // namespace

TEST(ContentManifest, EveryRowIsGeneratedAndValid) {
  const auto rows = readManifest();
  ASSERT_FALSE(rows.empty());
  // Sheets may span several rows: gather their prefixes first.
  std::map<std::string, std::map<std::string, int>> sheets;
  for (const Row& r : rows) {
    SCOPED_TRACE("manifest line " + std::to_string(r.line) + ": " + r.path);
    const fs::path file = kGame / r.path;
    ASSERT_TRUE(fs::is_regular_file(file)) << "not generated";
    EXPECT_GT(fs::file_size(file), 0u);
    if (r.kind == "png" || r.kind == "sheet" || r.kind == "grid") {
      const Picture pic = decodePng(file);
      EXPECT_TRUE(pic.ok) << "does not decode as PNG";
      if (r.kind == "grid") {
        ASSERT_EQ(r.details.size(), 1u);
        int cols = 0, gridRows = 0;
        ASSERT_EQ(std::sscanf(r.details[0].c_str(), "cells=%dx%d", &cols, &gridRows), 2);
        EXPECT_EQ(pic.w % cols, 0) << "width not a whole number of cells";
        EXPECT_EQ(pic.h % gridRows, 0) << "height not a whole number of cells";
      }
      if (r.kind == "sheet") {
        for (const std::string& d : r.details) {
          const auto eq = d.rfind('=');
          ASSERT_NE(eq, std::string::npos) << d;
          sheets[r.path][d.substr(0, eq)] = std::stoi(d.substr(eq + 1));
        }
      }
    } else if (r.kind == "json") {
      EXPECT_FALSE(readJson(file).is_discarded()) << "not valid JSON";
    } else if (r.kind == "font") {
      const std::string head = readText(file).substr(0, 4);
      EXPECT_TRUE(head == std::string("\0\1\0\0", 4) || head == "OTTO") << "not a font file";
    } else if (r.kind == "ogg") {
      OggVorbis_File vf;
      ASSERT_EQ(ov_fopen(file.c_str(), &vf), 0) << "not an Ogg Vorbis file";
      EXPECT_GT(ov_pcm_total(&vf, -1), 0);
      ov_clear(&vf);
    } else {
      EXPECT_EQ(r.kind, "txt") << "unknown kind";
    }
  }
  for (const auto& [png, wanted] : sheets) {
    SCOPED_TRACE(png);
    const fs::path pngFile = kGame / png;
    const fs::path xmlFile = fs::path(pngFile).replace_extension(".xml");
    std::string imagePath;
    const auto frames = readFrames(xmlFile, &imagePath);
    ASSERT_FALSE(frames.empty()) << "no frame list";
    EXPECT_EQ(imagePath, pngFile.filename().string());
    const Picture pic = decodePng(pngFile);
    std::map<std::string, std::pair<int, int>> sizeOfPrefix;
    for (const Frame& f : frames) {
      SCOPED_TRACE(f.name);
      EXPECT_TRUE(f.x >= 0 && f.y >= 0 && f.w > 0 && f.h > 0);
      EXPECT_LE(f.x + f.w, pic.w);
      EXPECT_LE(f.y + f.h, pic.h);
      // A trimmed frame must lie inside its full frame.
      EXPECT_LE(f.fx, 0);
      EXPECT_LE(f.fy, 0);
      EXPECT_LE(f.w - f.fx, f.fw);
      EXPECT_LE(f.h - f.fy, f.fh);
      // Frames of one animation share their full size, so the animation does not jitter.
      auto [it, fresh] = sizeOfPrefix.emplace(prefixOf(f.name), std::make_pair(f.fw, f.fh));
      if (!fresh) {
        EXPECT_EQ(it->second, std::make_pair(f.fw, f.fh));
      }
    }
    const auto counts = prefixCounts(frames);
    for (const auto& [prefix, count] : counts)
      EXPECT_TRUE(wanted.count(prefix)) << "frames of prefix \"" << prefix << "\" not in the manifest";
    for (const auto& [prefix, count] : wanted) {
      auto it = counts.find(prefix);
      EXPECT_EQ(it == counts.end() ? 0 : it->second, count) << "prefix \"" << prefix << "\"";
    }
  }
}

TEST(ContentManifest, EveryGeneratedFileHasItsRow) {
  std::set<std::string> listed;
  for (const Row& r : readManifest()) {
    listed.insert(r.path);
    if (r.kind == "sheet") listed.insert(fs::path(r.path).replace_extension(".xml").string());
  }
  size_t files = 0;
  for (const char* tree : {"assets", "mods/revel", "manifest"}) {
    for (const auto& entry : fs::recursive_directory_iterator(kGame / tree)) {
      if (!entry.is_regular_file()) continue;
      const std::string rel = fs::relative(entry.path(), kGame).string();
      EXPECT_TRUE(listed.count(rel)) << rel << " is generated but has no manifest row";
      ++files;
    }
  }
  EXPECT_GE(files, listed.size());
}

TEST(ContentManifest, CharacterFilesPointAtTheirFrames) {
  const std::vector<std::string> names = {"bf", "bf-dead", "dad", "gf"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const auto ch = readJson(kGame / "assets/characters" / (name + ".json"));
    ASSERT_TRUE(ch.is_object());
    const std::string img = ch.value("image", "");
    const auto counts = prefixCounts(readFrames(image(img, ".xml"), nullptr));
    ASSERT_FALSE(counts.empty()) << "no sheet for image " << img;
    std::set<std::string> anims;
    for (const auto& a : ch["animations"]) {
      const std::string prefix = a.value("name", "");
      anims.insert(a.value("anim", ""));
      EXPECT_GT(counts.count(prefix) ? counts.at(prefix) : 0, 0) << "prefix " << prefix;
      EXPECT_EQ(a["offsets"].size(), 2u);
    }
    EXPECT_EQ(ch["position"].size(), 2u);
    EXPECT_EQ(ch["camera_position"].size(), 2u);
    EXPECT_EQ(ch["healthbar_colors"].size(), 3u);
    const std::string icon = ch.value("healthicon", "");
    EXPECT_TRUE(fs::exists(image("icons/" + icon)) || fs::exists(image("icons/icon-" + icon))) << "no icon " << icon;
    if (name == "gf") {
      EXPECT_TRUE(anims.count("danceLeft") && anims.count("danceRight"));
    } else if (name == "bf-dead") {
      for (const char* a : {"firstDeath", "deathLoop", "deathConfirm"}) EXPECT_TRUE(anims.count(a)) << a;
      // The game-over screen starts following the camera at frame 12 of the first death.
      EXPECT_GT(counts.at("bf dies"), 12);
    } else {
      EXPECT_TRUE(anims.count("idle"));
    }
    if (name != "bf-dead") {
      for (const char* dir : {"LEFT", "DOWN", "UP", "RIGHT"})
        EXPECT_TRUE(anims.count(std::string("sing") + dir)) << dir;
    }
    if (name == "bf") {
      for (const char* dir : {"LEFT", "DOWN", "UP", "RIGHT"})
        EXPECT_TRUE(anims.count(std::string("sing") + dir + "miss")) << dir;
    }
  }
  // Icons: two faces side by side, each 150 pixels square; the fallback face among them.
  for (const char* icon : {"icon-face", "icon-bf", "icon-dad", "icon-gf"}) {
    const Picture pic = decodePng(image(std::string("icons/") + icon));
    EXPECT_EQ(pic.w, 300) << icon;
    EXPECT_EQ(pic.h, 150) << icon;
  }
}

// What the stages and their cutscenes play on the cast: the train's wind on the
// girlfriend, the war intro's catch and sadness, the cheer and the hurt note.
TEST(ContentManifest, TheCastHasTheAnimationsTheStagesPlay) {
  const std::pair<const char*, const char*> asked[] = {
      {"gf", "hairBlow"}, {"gf", "hairFall"}, {"gf", "sad"}, {"bf", "bfCatch"}, {"bf", "hey"}, {"bf", "hurt"}};
  for (const auto& [name, anim] : asked) {
    SCOPED_TRACE(std::string(name) + " " + anim);
    const auto ch = readJson(kGame / "assets/characters" / (std::string(name) + ".json"));
    ASSERT_TRUE(ch.is_object());
    const auto counts = prefixCounts(readFrames(image(ch.value("image", ""), ".xml"), nullptr));
    bool found = false;
    for (const auto& a : ch["animations"])
      if (a.value("anim", "") == anim) {
        found = true;
        EXPECT_GT(counts.count(a.value("name", "")) ? counts.at(a.value("name", "")) : 0, 1) << "frames";
      }
    EXPECT_TRUE(found);
  }
}

TEST(ContentManifest, SplashConfigurationsMatchTheirSheets) {
  for (const char* skin : {"noteSplashes/noteSplashes", "noteSplashes/noteSplashes-electric"}) {
    SCOPED_TRACE(skin);
    std::stringstream text(readText(image(skin, ".txt")));
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(text, line)) lines.push_back(line);
    ASSERT_GE(lines.size(), 3u);
    int minFps = 0, maxFps = 0;
    ASSERT_EQ(std::sscanf(lines[1].c_str(), "%d %d", &minFps, &maxFps), 2);
    EXPECT_GT(minFps, 0);
    EXPECT_LE(minFps, maxFps);
    // One offset per variant and lane, two variants of four lanes.
    EXPECT_EQ(lines.size() - 2, 8u);
    for (size_t i = 2; i < lines.size(); ++i) {
      double x, y;
      EXPECT_EQ(std::sscanf(lines[i].c_str(), "%lf %lf", &x, &y), 2) << lines[i];
    }
    const auto counts = prefixCounts(readFrames(image(skin, ".xml"), nullptr));
    for (int v = 1; v <= 2; ++v)
      for (const char* colour : {"purple", "blue", "green", "red"})
        EXPECT_TRUE(counts.count(lines[0] + " " + colour + " " + std::to_string(v)));
  }
}

TEST(ContentManifest, TitleLayoutAndIntroText) {
  const auto title = readJson(kGame / "assets/images/gfDanceTitle.json");
  for (const char* key : {"titlex", "titley", "startx", "starty", "bpm"})
    EXPECT_TRUE(title.contains(key) && title[key].is_number()) << key;
  EXPECT_GT(title.value("bpm", 0.0), 0.0);
  EXPECT_TRUE(fs::exists(image(title.value("backgroundSprite", ""))));
  std::stringstream intro(readText(kGame / "assets/data/introText.txt"));
  std::string line;
  int pairs = 0;
  while (std::getline(intro, line)) {
    const auto sep = line.find("--");
    ASSERT_NE(sep, std::string::npos) << line;
    EXPECT_GT(sep, 0u) << line;
    EXPECT_LT(sep + 2, line.size()) << line;
    ++pairs;
  }
  EXPECT_GE(pairs, 5);
}

TEST(ContentManifest, PixelNoteGridsHaveTheCellsTheGameCuts) {
  // Heads and receptors: 4 x 5 cells; holds and ends: 4 x 2 cells.
  const Picture heads = decodePng(image("pixelUI/noteSkins/NOTE_assets"));
  const Picture ends = decodePng(image("pixelUI/noteSkins/NOTE_assetsENDS"));
  ASSERT_TRUE(heads.ok && ends.ok);
  EXPECT_EQ(heads.w / 4, heads.h / 5) << "cells should be square";
  // The hold piece of every lane must reach the top and bottom of its cell, or the trail
  // shows gaps between pieces.
  const int cw = ends.w / 4, ch = ends.h / 2;
  for (int lane = 0; lane < 4; ++lane) {
    for (int y : {0, ch - 1}) {
      bool any = false;
      for (int x = lane * cw; x < (lane + 1) * cw; ++x)
        any |= ends.rgba[(static_cast<size_t>(y) * ends.w + x) * 4 + 3] != 0;
      EXPECT_TRUE(any) << "lane " << lane << " row " << y;
    }
  }
}

TEST(ContentManifest, TwoRunsWriteTheSameBytes) {
  const fs::path base = fs::temp_directory_path() / ("contentgen-" + std::to_string(getpid()));
  const fs::path a = base / "a", b = base / "b";
  // Both runs at once: the generator's own threads then interleave differently each time,
  // which is what must not show in the output.
  const std::string cmd = std::string(CONTENTGEN_BIN) + " --out '" + a.string() + "' & first=$!; " + CONTENTGEN_BIN +
                          " --out '" + b.string() + "'; second=$?; " + "wait $first && [ $second -eq 0 ]";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  ASSERT_TRUE(fs::is_directory(a) && fs::is_directory(b));
  size_t files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(a)) {
    if (!entry.is_regular_file()) continue;
    const fs::path rel = fs::relative(entry.path(), a);
    ASSERT_TRUE(fs::exists(b / rel)) << rel;
    // Compared as a flag so a difference names the file instead of dumping its bytes.
    const bool same = readText(entry.path()) == readText(b / rel);
    EXPECT_TRUE(same) << rel << " differs between runs";
    ++files;
  }
  EXPECT_GT(files, 100u);
  fs::remove_all(base);
}

TEST(ContentManifest, EveryAssetIsListedOnceInItsLibrary) {
  std::map<std::string, std::pair<std::string, std::string>> listed;  // path -> library, type
  for (const char* library : {"videos", "songs", "shared", "week_assets", "default"}) {
    const auto manifest = readJson(kGame / "manifest" / (std::string(library) + ".json"));
    ASSERT_TRUE(manifest.is_object()) << library;
    EXPECT_EQ(manifest["name"], library);
    for (const auto& a : manifest["assets"]) {
      const std::string path = a["path"];
      EXPECT_TRUE(listed.emplace(path, std::pair{std::string(library), a["type"].get<std::string>()}).second)
          << path << " is listed twice";
      EXPECT_EQ(a["size"].get<std::uintmax_t>(), fs::file_size(kGame / path)) << path;
    }
  }
  size_t assets = 0;
  for (const Row& r : readManifest()) {
    std::vector<std::string> paths = {r.path};
    if (r.kind == "sheet") paths.push_back(fs::path(r.path).replace_extension(".xml").string());
    for (const std::string& path : paths) {
      if (path.rfind("assets/", 0) != 0) {
        EXPECT_FALSE(listed.count(path)) << path << " lies outside the asset folder";
        continue;
      }
      ++assets;
      const auto it = listed.find(path);
      ASSERT_NE(it, listed.end()) << path << " is in no library";
      std::string library = "default";
      for (const char* named : {"shared", "songs", "videos", "week_assets"})
        if (path.rfind(std::string("assets/") + named + "/", 0) == 0) library = named;
      EXPECT_EQ(it->second.first, library) << path;
      const std::string type = r.kind == "ogg"    ? (path.find("/music/") != std::string::npos ? "MUSIC" : "SOUND")
                               : r.kind == "font" ? "FONT"
                               : path.size() > 4 && path.substr(path.size() - 4) == ".png" ? "IMAGE"
                                                                                           : "TEXT";
      EXPECT_EQ(it->second.second, type) << path;
    }
  }
  // Sheets may take several rows; the library lists each file once.
  EXPECT_LE(listed.size(), assets);
  EXPECT_GT(listed.size(), 100u);
}

// The story menu shows the characters of the week: each file names a sheet holding its
// idle frames and, when it has one, its confirm frames; "bf" is the fallback every
// unknown name loads.
TEST(ContentManifest, StoryMenuCharactersPointAtTheirFrames) {
  const auto week = readJson(kGame / "mods/revel/weeks/revel.json");
  ASSERT_TRUE(week["weekCharacters"].is_array());
  std::set<std::string> names = {"bf"};
  for (const auto& n : week["weekCharacters"]) names.insert(n.get<std::string>());
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const auto file = readJson(kGame / "assets/images/menucharacters" / (name + ".json"));
    ASSERT_TRUE(file.is_object());
    const auto counts = prefixCounts(readFrames(image("menucharacters/" + file.value("image", ""), ".xml"), nullptr));
    EXPECT_GT(counts.count(file.value("idle_anim", "")) ? counts.at(file.value("idle_anim", "")) : 0, 0);
    const std::string confirm = file.value("confirm_anim", "");
    if (!confirm.empty() && confirm != file.value("idle_anim", "")) {
      EXPECT_GT(counts.count(confirm) ? counts.at(confirm) : 0, 0) << confirm;
    }
    EXPECT_EQ(file["position"].size(), 2u);
    EXPECT_TRUE(file["scale"].is_number());
  }
}

// The note colour editor turns a place on its wheel into a colour by angle (hue 0 at the
// top, growing clockwise) and distance (full saturation on the rim, white in the middle);
// the picture must show what that computes.
TEST(ContentManifest, ColourWheelShowsHueByAngleAndSaturationByDistance) {
  const Picture wheel = decodePng(image("noteColorMenu/colorWheel"));
  ASSERT_EQ(wheel.w, wheel.h);
  auto at = [&](double fx, double fy) {
    const size_t i = (static_cast<size_t>(fy * wheel.h) * wheel.w + static_cast<size_t>(fx * wheel.w)) * 4;
    return std::array<int, 4>{wheel.rgba[i], wheel.rgba[i + 1], wheel.rgba[i + 2], wheel.rgba[i + 3]};
  };
  struct Case {
    double x, y;
    std::array<int, 3> rgb;
  };
  // Just inside the rim at the top (red), right (hue 90), bottom (cyan) and left (hue 270),
  // and the centre (white).
  const Case cases[] = {{0.5, 0.03, {255, 0, 0}},
                        {0.97, 0.5, {128, 255, 0}},
                        {0.5, 0.97, {0, 255, 255}},
                        {0.03, 0.5, {128, 0, 255}},
                        {0.5, 0.5, {255, 255, 255}}};
  for (const Case& c : cases) {
    const auto px = at(c.x, c.y);
    EXPECT_EQ(px[3], 255) << c.x << "," << c.y;
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(px[k], c.rgb[k], 24) << c.x << "," << c.y << " channel " << k;
  }
  EXPECT_EQ(at(0.02, 0.02)[3], 0) << "outside the wheel is clear";
}

// The dialogue box and its editors start from the portrait "bf" with the expression "talk";
// every portrait's expressions must find their talk loop and idle frames.
TEST(ContentManifest, DialoguePortraitsPointAtTheirFrames) {
  for (const std::string name : {"bf", "dad", "gf"}) {
    SCOPED_TRACE(name);
    const auto file = readJson(kGame / "assets/images/dialogue" / (name + ".json"));
    ASSERT_TRUE(file.is_object());
    const std::set<std::string> sides = {"left", "center", "right"};
    EXPECT_TRUE(sides.count(file.value("dialogue_pos", ""))) << file.value("dialogue_pos", "");
    EXPECT_EQ(file["position"].size(), 2u);
    const auto counts = prefixCounts(readFrames(image("dialogue/" + file.value("image", ""), ".xml"), nullptr));
    std::set<std::string> expressions;
    for (const auto& a : file["animations"]) {
      expressions.insert(a.value("anim", ""));
      for (const char* key : {"loop_name", "idle_name"}) {
        const std::string prefix = a.value(key, "");
        EXPECT_GT(counts.count(prefix) ? counts.at(prefix) : 0, 0) << key << " " << prefix;
      }
    }
    EXPECT_TRUE(expressions.count("talk"));
  }
}

// A drawing that reaches its frame's edge has been cut off there (a foot, a fall, a halo).
// Frames are trimmed, so the ink of a frame must stop short of every side of its full
// size. Hold pieces tile end to end, portraits end at the chest, and the stages' animated
// backdrops (a whole scene, a crowd along a balcony, petals over the yard) fill their
// frames, on purpose.
TEST(ContentManifest, NoFrameIsCutAtItsEdge) {
  const std::set<std::string> backdrops = {"assets/images/halloween_bg.png", "assets/images/zoob/petals.png",
                                           "assets/images/christmas/bottomBop.png",
                                           "assets/images/christmas/upperBop.png"};
  std::set<std::string> sheets;
  for (const Row& r : readManifest())
    if (r.kind == "sheet" && !backdrops.count(r.path)) sheets.insert(r.path);
  ASSERT_FALSE(sheets.empty());
  for (const std::string& sheet : sheets) {
    const bool portrait = sheet.find("/dialogue/") != std::string::npos;
    std::set<std::string> cut;
    for (const Frame& f : readFrames(kGame / fs::path(sheet).replace_extension(".xml"), nullptr)) {
      const std::string prefix = prefixOf(f.name);
      if (prefix.find("hold") != std::string::npos) continue;
      // Untrimmed frames carry no frame size: their ink fills the stored rectangle.
      const int fw = f.fw ? f.fw : f.w, fh = f.fh ? f.fh : f.h;
      const int left = -f.fx, top = -f.fy;
      const bool touches = left <= 0 || top <= 0 || left + f.w >= fw || (!portrait && top + f.h >= fh);
      if (touches) cut.insert(prefix);
    }
    for (const std::string& prefix : cut) ADD_FAILURE() << sheet << ": frames of \"" << prefix << "\" reach an edge";
  }
}

// The title screen's jingles: each plays out in full before the title shows (the delayed
// one within its 3.2-second timer), as loud as the menu's own confirm sound, and ends
// quietly instead of in a click.
TEST(ContentManifest, TitleJinglesFitTheirTimersAtTheMenuLevel) {
  struct Decoded {
    double seconds = 0, rmsDb = -200;
    float tailPeak = 1;
  };
  auto decode = [](const fs::path& file) {
    Decoded d;
    OggVorbis_File vf;
    if (ov_fopen(file.c_str(), &vf) != 0) return d;
    d.seconds = ov_time_total(&vf, -1);
    const int rate = ov_info(&vf, -1)->rate;
    std::vector<float> mono;
    float** pcm;
    int section;
    long n;
    double sum = 0;
    while ((n = ov_read_float(&vf, &pcm, 4096, &section)) > 0) {
      for (long i = 0; i < n; ++i) {
        const float s = (pcm[0][i] + pcm[1][i]) / 2;
        mono.push_back(s);
        sum += double(s) * s;
      }
    }
    ov_clear(&vf);
    if (mono.empty()) return d;
    d.rmsDb = 10 * std::log10(sum / mono.size());
    d.tailPeak = 0;
    for (size_t i = mono.size() - std::min<size_t>(mono.size(), rate / 200); i < mono.size(); ++i)
      d.tailPeak = std::max(d.tailPeak, std::fabs(mono[i]));
    return d;
  };
  const Decoded confirm = decode(kGame / "assets/sounds/confirmMenu.ogg");
  ASSERT_GT(confirm.seconds, 0);
  struct Case {
    const char* key;
    double shortest, longest;
  };
  std::set<std::string> bytes;
  for (const Case& c : {Case{"jingleMurkle", 1.5, 3.0}, Case{"jingleBopkin", 1.5, 3.0}, Case{"jingleRevel", 1.5, 3.0},
                        Case{"jingleGribble", 2.5, 3.2}}) {
    SCOPED_TRACE(c.key);
    const fs::path file = kGame / "assets/sounds" / (std::string(c.key) + ".ogg");
    const Decoded d = decode(file);
    EXPECT_GE(d.seconds, c.shortest);
    EXPECT_LE(d.seconds, c.longest);
    EXPECT_NEAR(d.rmsDb, confirm.rmsDb, 4.0);
    EXPECT_LT(d.tailPeak, 0.02f);
    bytes.insert(readText(file));
  }
  EXPECT_EQ(bytes.size(), 4u) << "each word has a tune of its own";
}

// The game stands each glyph's frame bottom on the row's line (110 pixels below the row in
// the normal face, 70 in bold) less the sign's nudge. Letters, digits and signs that sit on
// the baseline must then end their ink at one height, or "Sick!" and "Splashes:" break.
TEST(ContentManifest, BitmapFontGlyphsShareOneBaseline) {
  const auto frames = readFrames(image("alphabet", ".xml"), nullptr);
  const Picture pic = decodePng(image("alphabet"));
  ASSERT_TRUE(pic.ok);
  // The lowest inked row of a glyph's first frame, as screen y relative to the row.
  auto inkBottom = [&](const std::string& prefix, double line, double nudge) {
    for (const Frame& f : frames) {
      if (f.name != prefix + "0000") continue;
      int low = -1;
      for (int r = 0; r < f.h; ++r)
        for (int c = 0; c < f.w; ++c)
          if (pic.rgba[((f.y + r) * pic.w + f.x + c) * 4 + 3] > 128) low = r;
      const int fh = f.fh ? f.fh : f.h;
      const int gap = fh - (low - f.fy + 1);
      return line - nudge - gap;
    }
    ADD_FAILURE() << "no frame " << prefix;
    return 0.0;
  };
  struct Glyph {
    const char* prefix;
    double nudge;
  };
  const std::vector<Glyph> normal = {{"h lowercase", 0},  {"x lowercase", 0},       {"h uppercase", 0},
                                     {"1 normal", 0},     {"exclamation normal", 0}, {": normal", 2},
                                     {"period normal", 0}, {"question normal", 0},  {"; normal", -2}};
  const std::vector<Glyph> bold = {{"h bold", 0},           {"x bold", 0},      {"1 bold", 0},
                                   {"exclamation bold", 0}, {": bold", 8},      {"period bold", 0},
                                   {"question bold", 0},    {"; bold", 4}};
  for (const auto& [glyphs, line] : {std::pair{normal, 110.0}, std::pair{bold, 70.0}}) {
    const double ref = inkBottom(glyphs[0].prefix, line, glyphs[0].nudge);
    for (const Glyph& g : glyphs) {
      // The semicolon's tail hangs below the line; its dot must not.
      if (std::string(g.prefix).rfind(";", 0) == 0) {
        EXPECT_GT(inkBottom(g.prefix, line, g.nudge), ref + 2) << g.prefix;
        continue;
      }
      EXPECT_NEAR(inkBottom(g.prefix, line, g.nudge), ref, 2.0) << g.prefix;
    }
  }
}
