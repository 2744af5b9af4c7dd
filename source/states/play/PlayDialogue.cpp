#include "states/play/PlayDialogue.h"

#include "backend/Records.h"
#include "cutscenes/DialogueBoxVorta.h"
#include "runtime/Function.h"
#include "states/play/PlayKit.h"
#include "states/PlayState.h"

namespace states {

using runtime::Dynamic;

void PlayDialogue::startDialogue(PlayState& p, const Dynamic& file, const Dynamic& song) {
  if (!p.vortaDialogue.isNull()) return;
  auto* lines = backend::Records::get(file, "dialogue").as<runtime::ArrayBase>();
  if (!lines || lines->length() == 0) {
    p.startAndEnd();
    return;
  }
  p.inCutscene = true;
  p.precacheList->set(Dynamic("dialogue"), Dynamic("sound"));
  p.precacheList->set(Dynamic("dialogueClose"), Dynamic("sound"));
  auto box = runtime::make<cutscenes::DialogueBoxVorta>(file, song);
  box->scrollFactor->set(0, 0);
  // What follows is chosen when the box closes: a script may end the song while it is
  // open. The play state owns the box, so the call-backs reach it through a plain pointer.
  PlayState* self = &p;
  box->finishThing = Dynamic(runtime::makeFunction([self](runtime::Args) {
    self->vortaDialogue = Dynamic();
    if (self->endingSong)
      self->endSong();
    else
      self->startCountdown();
    return Dynamic();
  }));
  box->nextDialogueThing = Dynamic(runtime::makeFunction([self](runtime::Args) {
    self->startNextDialogue();
    return Dynamic();
  }));
  box->skipDialogueThing = Dynamic(runtime::makeFunction([self](runtime::Args) {
    self->skipDialogue();
    return Dynamic();
  }));
  box->setCameras(PlayKit::list({Dynamic(p.camHUD)}));
  p.vortaDialogue = Dynamic(box);
  p.add(box.get());
}

void PlayDialogue::startNextDialogue(PlayState& p) {
  ++p.dialogueCount;
  p.callOnScripts("onNextDialogue", PlayKit::list({Dynamic(p.dialogueCount)}));
}

void PlayDialogue::skipDialogue(PlayState& p) {
  p.callOnScripts("onSkipDialogue", PlayKit::list({Dynamic(p.dialogueCount)}));
}

}  // namespace states
