/*
 * Lays the collected frames out in a grid and writes a folder with the picture, a map of where
 * each sprite sits, and an animation that shows them in turn. The two JSON files are tied together
 * by sprite names, which are simply the frame's index.
 */
#include "art/TextureAtlas.h"

#include <cmath>

#include <nlohmann/json.hpp>

namespace contentgen {

void TextureAtlas::write(const OutputDir& out, std::string_view rel) const {
  // Without frames nothing is written, and no error is raised.
  if (frames_.empty()) return;
  // The first frame sets the cell size for all, so frames need to share one size; a larger one
  // would spill into its neighbour's cell.
  const int w = frames_.front().width(), h = frames_.front().height();
  const int columns = int(std::ceil(std::sqrt(double(frames_.size()))));
  // Rounds up: six frames give three columns and two rows, seven give three and three.
  const int rows = int((frames_.size() + columns - 1) / columns);
  Canvas map(columns * w, rows * h);
  nlohmann::ordered_json sprites = nlohmann::ordered_json::array();
  nlohmann::ordered_json art = nlohmann::ordered_json::array();
  for (size_t i = 0; i < frames_.size(); ++i) {
    const int x = int(i % columns) * w, y = int(i / columns) * h;
    map.paint(frames_[i], x, y);
    const std::string name = std::to_string(i);
    sprites.push_back({{"SPRITE", {{"name", name}, {"x", x}, {"y", y}, {"w", w}, {"h", h}, {"rotated", false}}}});
    art.push_back({{"index", i},
                   {"duration", 1},
                   {"elements", {{{"ATLAS_SPRITE_instance", {{"name", name}, {"Position", {{"x", 0}, {"y", 0}}}}}}}}});
  }
  // A single entry as long as the whole animation carries the label.
  nlohmann::ordered_json label = {
      {"index", 0}, {"duration", frames_.size()}, {"name", label_}, {"elements", nlohmann::ordered_json::array()}};
  nlohmann::ordered_json animation;
  animation["ANIMATION"] = {
      {"SYMBOL_name", label_},
      {"TIMELINE",
       {{"LAYERS", {{{"Layer_name", "labels"}, {"Frames", {label}}}, {{"Layer_name", "art"}, {"Frames", art}}}}}}};
  animation["SYMBOL_DICTIONARY"] = {{"Symbols", nlohmann::ordered_json::array()}};
  animation["metadata"] = {{"framerate", 24}};
  nlohmann::ordered_json atlas;
  atlas["ATLAS"] = {{"SPRITES", sprites}};
  atlas["meta"] = {{"app", "contentgen"}, {"version", "1"}, {"image", "spritemap.png"}};
  const std::string folder(rel);
  out.writeBytes(folder + "/spritemap.png", map.png());
  out.writeText(folder + "/spritemap.json", atlas.dump(1) + "\n");
  out.writeText(folder + "/Animation.json", animation.dump(1) + "\n");
}

}  // namespace contentgen
