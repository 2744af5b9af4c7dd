#pragma once
// Built-in stage tests: a fixture chart of the "playtest" mod on a given stage, with a
// few player notes spread over its length and the given chart events, played on the
// headless backend; the running stage and its props are found by class.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "objects/BGSprite.h"
#include "tests/support/PlayFixture.h"

namespace states::testing {

class StageFixture : public PlayFixture {
 protected:
  void TearDown() override {
    PlayFixture::TearDown();
    PlayState::isStoryMode = false;
    PlayState::seenCutscene = false;
  }
  // The next play state plays as the first song of a story week (its intro runs), with
  // the rest of the week after it.
  static void story(std::vector<std::string> playlist) {
    PlayState::isStoryMode = true;
    PlayState::seenCutscene = false;
    PlayState::storyPlaylist = runtime::make<PlayState::StringList>();
    PlayState::storyPlaylist->items = std::move(playlist);
  }
  // Writes and starts a chart named `song` on `stage`, 120 beats a minute, `seconds`
  // long, with these event entries ([time, [[name, value1, value2]]], comma-separated).
  // `gf` names the third character ("" leaves the choice to the stage).
  runtime::Ref<PlayState> playOn(const std::string& stage, const std::string& events = "",
                                 const std::string& song = "stage-test", double seconds = 30,
                                 const std::string& gf = "gf") {
    const auto folder = gameFolder() / "mods/playtest/data" / song;
    std::filesystem::create_directories(folder);
    std::string notes;
    for (double t = 2000; t < seconds * 1000; t += 2000) notes += (notes.empty() ? "" : ",") + noteAt(t);
    std::ofstream(folder / (song + ".json"))
        << R"({"song": {"song": ")" << song << R"(", "bpm": 120, "speed": 1, "needsVoices": false,
             "player1": "bf", "player2": "dad", "gfVersion": ")"
        << gf << R"(", "stage": ")" << stage << R"(", "events": [)" << events
        << R"(], "notes": [{"mustHitSection": true, "sectionBeats": 4, "sectionNotes": [)" << notes << "]}]}}";
    return play(song);
  }

  // The play state's first stage of class T (null when it has none).
  template <class T>
  static T* stage() {
    PlayState* p = PlayState::instance;
    if (!p || !p->stages) return nullptr;
    for (auto& s : p->stages->items)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }

  // The stage props drawn behind the characters, in drawing order.
  static std::vector<::objects::BGSprite*> propsBehind() {
    std::vector<::objects::BGSprite*> out;
    PlayState* p = PlayState::instance;
    const int gf = p->indexOf(p->gfGroup.get());
    for (int i = 0; i < gf; ++i)
      if (auto* prop = dynamic_cast<::objects::BGSprite*>(p->members->items[size_t(i)].get())) out.push_back(prop);
    return out;
  }

  // The graphic key of a sprite's image (its asset path), "" without one.
  static std::string keyOf(const flixel::FlxSprite& sprite) {
    auto* g = sprite.getGraphic();
    return g ? g->key : std::string();
  }

  static std::string event(double time, const std::string& name, const std::string& v1, const std::string& v2 = "") {
    return "[" + std::to_string(time) + R"(, [[")" + name + R"(", ")" + v1 + R"(", ")" + v2 + R"("]]])";
  }

 private:
  static std::string noteAt(double t) { return "[" + std::to_string(t) + ", 0, 0]"; }
};

}  // namespace states::testing
