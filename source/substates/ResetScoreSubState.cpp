/*
 * Asks whether to erase the saved score of a song or a whole week, and erases it when Yes is
 * accepted. The week number picks the mode: -1 means a song, shown with a character's icon, and an
 * index into the week list means a week. The constructor builds the layout, update() fades it in
 * and reads the controls, and updateOptions() restyles the two answers after each switch.
 */
#include "substates/ResetScoreSubState.h"

#include <cmath>

#include "backend/Difficulty.h"
#include "backend/Highscore.h"
#include "backend/WeekData.h"
#include "flixel/FlxG.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Trace.h"
#include "states/MenuKit.h"

namespace substates {

using flixel::FlxG;
using states::MenuKit;

namespace {

void centre(flixel::FlxSprite& sprite) { sprite.x = (FlxG::width - sprite.getWidth()) / 2; }

}  // namespace

// Gives an empty string for an index outside the list, which the accept branch takes as nothing to
// reset.
std::string ResetScoreSubState::weekFile() const {
  auto* list = backend::WeekData::weeksList.get();
  if (list && week >= 0 && week < list->length()) return list->at(week).toString();
  runtime::trace("no week " + std::to_string(week) + " in the week list; its score is left as it is");
  return {};
}

ResetScoreSubState::ResetScoreSubState(const std::string& song, int difficulty, const std::string& character, int week)
    : song(song), difficulty(difficulty), week(week) {
  std::string name = song;
  if (week > -1) {
    auto found = backend::WeekData::weeksLoaded.find(weekFile());
    name = found != backend::WeekData::weeksLoaded.end() && !found->second->weekName.isNull()
               ? found->second->weekName.toString()
               : std::string();
  }
  name += " (" + backend::Difficulty::getString(difficulty).value_or("") + ")?";

  bg = MenuKit::solid(0, 0, FlxG::width, FlxG::height, static_cast<int>(0xFF000000));
  bg->setAlpha(0);
  bg->scrollFactor->set(0, 0);
  add(bg.get());

  // The length includes the difficulty: a 12-letter name with "Hard" makes 12 + 2 + 4 + 2 = 20
  // characters, over 18, so it shrinks to 0.8.
  const double textScale = name.size() > 18 ? 0.8 : 1;
  auto question = runtime::make<objects::Alphabet>(0, 180, "Reset the score of", true);
  centre(*question);
  alphabetArray->items.push_back(question);
  question->setAlpha(0);
  add(question.get());

  auto subject = runtime::make<objects::Alphabet>(0, question->y + 90, name, true);
  // Scaling comes first because the centring measures the width.
  subject->set_scaleX(textScale);
  centre(*subject);
  if (week == -1) subject->x += 60 * textScale;
  alphabetArray->items.push_back(subject);
  subject->setAlpha(0);
  add(subject.get());

  if (week == -1) {
    icon = runtime::make<objects::HealthIcon>(character);
    icon->setGraphicSize(static_cast<int>(icon->getWidth() * textScale));
    // This must follow the resize, as the position uses the new width: an icon 150 wide at 0.8
    // becomes 120, and its right edge lands 8 pixels past the subject's left edge.
    icon->updateHitbox();
    icon->setPosition(subject->x - icon->getWidth() + 10 * textScale, subject->y - 30);
    icon->setAlpha(0);
    add(icon.get());
  }

  // The two answers stay out of alphabetArray, so they do not fade in with the lines;
  // updateOptions() sets their alpha.
  yesText = runtime::make<objects::Alphabet>(0, subject->y + 150, "Yes", true);
  centre(*yesText);
  yesText->x -= 200;
  add(yesText.get());
  noText = runtime::make<objects::Alphabet>(0, subject->y + 150, "No", true);
  centre(*noText);
  noText->x += 200;
  add(noText.get());
  updateOptions();
}

void ResetScoreSubState::updateOptions() {
  const double alphas[] = {0.6, 1.25};
  const double scales[] = {0.75, 1};
  // On Yes the index is 1, which gives Yes the second entry of each table and No the first; on No
  // they swap. The icon shows the frame of the same number.
  const int i = onYes ? 1 : 0;
  yesText->setAlpha(alphas[i]);
  yesText->scale->set(scales[i], scales[i]);
  noText->setAlpha(alphas[1 - i]);
  noText->scale->set(scales[1 - i], scales[1 - i]);
  if (icon && icon->animation->curAnim()) icon->animation->curAnim()->setCurFrame(i);
}

void ResetScoreSubState::update(double elapsed) {
  // Both fades take 0.4 seconds: the background reaches 0.6 at 1.5 a second, and the lines reach 1
  // at 2.5.
  bg->setAlpha(bg->getAlpha() + elapsed * 1.5);
  if (bg->getAlpha() > 0.6) bg->setAlpha(0.6);
  for (auto& line : alphabetArray->items) line->setAlpha(line->getAlpha() + elapsed * 2.5);
  if (icon) icon->setAlpha(icon->getAlpha() + elapsed * 2.5);
  backend::Controls* controls = get_controls();
  if (controls && (controls->UI_LEFT_P() || controls->UI_RIGHT_P())) {
    MenuKit::sound("scrollMenu");
    onYes = !onYes;
    updateOptions();
  }
  // Back wins when both controls arrive in the same frame.
  if (controls && controls->BACK()) {
    MenuKit::sound("cancelMenu");
    close();
  } else if (controls && controls->ACCEPT()) {
    if (onYes) {
      if (week == -1) {
        backend::Highscore::resetSong(song, difficulty);
      } else if (std::string file = weekFile(); !file.empty()) {
        backend::Highscore::resetWeek(file, difficulty);
      }
    }
    MenuKit::sound("cancelMenu");
    close();
  }
  MusicBeatSubstate::update(elapsed);
}

}  // namespace substates

VORTA_REGISTER(substates::ResetScoreSubState, "substates.ResetScoreSubState", backend::MusicBeatSubstate) {
  using substates::ResetScoreSubState;
  // The week is left out by the song list: it then means the song.
  using runtime::arg;
  // The character is used only when the week is -1, for the icon.
  b.ctor<const std::string&, int, const std::string&, int>(arg("song"), arg("difficulty"), arg("character"),
                                                           arg("week") = -1)
      .field("bg", &ResetScoreSubState::bg)
      .field("alphabetArray", &ResetScoreSubState::alphabetArray)
      .field("icon", &ResetScoreSubState::icon)
      .field("onYes", &ResetScoreSubState::onYes)
      .field("yesText", &ResetScoreSubState::yesText)
      .field("noText", &ResetScoreSubState::noText)
      .field("song", &ResetScoreSubState::song)
      .field("difficulty", &ResetScoreSubState::difficulty)
      .field("week", &ResetScoreSubState::week)
      .method("update", [](ResetScoreSubState& s, double elapsed) { s.update(elapsed); })
      .method("updateOptions", &ResetScoreSubState::updateOptions);
}
