#include "states/play/PlayPresence.h"

#include "backend/Conductor.h"
#include "backend/DiscordClient.h"
#include "objects/HealthIcon.h"
#include "runtime/Dynamic.h"
#include "states/play/PlayKit.h"
#include "states/PlayState.h"

namespace states {

using backend::Conductor;
using backend::DiscordClient;
using runtime::Dynamic;

void PlayPresence::send(PlayState& p, const std::string& details, bool showTime) {
  // The difficulty part is the fixed word on every difficulty.
  Dynamic state(PlayKit::songField("song").toString() + " (Normal)");
  Dynamic icon(p.iconP2 ? p.iconP2->getCharacter() : std::string());
  const double left = showTime ? p.songLength - Conductor::songPosition - PlayKit::numberSetting("noteOffset") : 0;
  DiscordClient::changePresence(details, state, icon, showTime, left);
}

// Paused or dead, the pause menu or the game-over screen already said so.
void PlayPresence::onFocus(PlayState& p) {
  if (p.health > 0 && !p.paused) send(p, p.detailsText, Conductor::songPosition > 0);
}

void PlayPresence::onFocusLost(PlayState& p) {
  if (p.health > 0 && !p.paused) send(p, p.detailsPausedText);
}

void PlayPresence::chartEditor() {
  DiscordClient::changePresence("Chart Editor", Dynamic(), Dynamic(), true);
  DiscordClient::resetClientID();
}

void PlayPresence::characterEditor() { DiscordClient::resetClientID(); }

}  // namespace states
