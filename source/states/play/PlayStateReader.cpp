/*
 * Passes PlayState's statics and running instance on through the backend::PlayStateView interface,
 * so its readers need not know PlayState, and registers itself during static initialisation.
 */
#include "states/play/PlayStateReader.h"

#include "states/PlayState.h"

namespace states {

runtime::Dynamic PlayStateReader::song() const { return PlayState::SONG; }
runtime::Object* PlayStateReader::instance() const { return PlayState::instance; }
bool PlayStateReader::isPlayState(const runtime::Object* object) const {
  // A null object gives false as well.
  return dynamic_cast<const PlayState*>(object) != nullptr;
}
bool PlayStateReader::isStoryMode() const { return PlayState::isStoryMode; }
bool PlayStateReader::seenCutscene() const { return PlayState::seenCutscene; }
int PlayStateReader::storyWeek() const { return PlayState::storyWeek; }
int PlayStateReader::storyDifficulty() const { return PlayState::storyDifficulty; }
bool PlayStateReader::isPixelStage() const { return PlayState::get_isPixelStage(); }
double PlayStateReader::daPixelZoom() const { return PlayState::daPixelZoom; }
double PlayStateReader::strumX() const { return PlayState::STRUM_X; }
double PlayStateReader::strumXMiddleScroll() const { return PlayState::STRUM_X_MIDDLESCROLL; }
void PlayStateReader::addTextToDebug(const std::string& text, int color) const {
  // With no play state running the text is dropped.
  if (PlayState::instance) PlayState::instance->addTextToDebug(text, color);
}

namespace {
const PlayStateReader kReader;
// The comma expression performs the install while this constant is initialised; kReader stands
// above it so that it is constructed first.
[[maybe_unused]] const bool kInstalled = (backend::PlayStateView::install(&kReader), true);
}  // namespace

}  // namespace states
