/*
 * Builds ratings whose windows are looked up by name in the settings at construction, so later
 * changes to the settings do not reach ratings already made.
 */
#include "backend/Rating.h"

#include <exception>

#include "backend/ClientPrefs.h"
#include "backend/Records.h"
#include "runtime/ClassBuilder.h"

namespace backend {

// The parameter is copied into name before it is moved into image; members are initialised in
// declaration order, so name must stay declared first.
Rating::Rating(std::string name) : name(name), image(std::move(name)), hitWindow(0) {
  try {
    runtime::Object* settings = ClientPrefs::data.get();
    // Needs this->, since the plain name is the parameter, already moved from. "sick" gives
    // "sickWindow".
    std::string field = this->name + "Window";
    hitWindow = settings && settings->hasField(field) ? settings->getField(field) : runtime::Dynamic();
  } catch (const std::exception&) {
    // A settings record that cannot be read leaves the window at 0, silently.
  }
}

runtime::Ref<Rating::List> Rating::loadDefault() {
  struct Row {
    const char* name;
    double ratingMod;
    int score;
    bool noteSplash;
  };
  static constexpr Row rows[] = {
      {"sick", 1, 350, true}, {"good", 0.67, 200, false}, {"bad", 0.34, 100, false}, {"shit", 0, 50, false}};
  auto list = runtime::make<List>();
  for (const Row& row : rows) {
    // The constructor sets the window; the row supplies the rest, and hits starts at 0.
    auto rating = runtime::make<Rating>(row.name);
    rating->ratingMod = row.ratingMod;
    rating->score = row.score;
    rating->noteSplash = row.noteSplash;
    list->items.push_back(rating);
  }
  return list;
}

}  // namespace backend

VORTA_REGISTER(backend::Rating, "backend.Rating", runtime::Object) {
  using backend::Rating;
  b.ctor<std::string>()
      .field("name", &Rating::name)
      .field("image", &Rating::image)
      .field("hitWindow", &Rating::hitWindow)
      .field("ratingMod", &Rating::ratingMod)
      .field("score", &Rating::score)
      .field("noteSplash", &Rating::noteSplash)
      .field("hits", &Rating::hits)
      .staticMethod("loadDefault", &Rating::loadDefault);
}
