/*
 * Runs every art group once, each in its own task, and returns only when all have finished. The
 * tasks share one output directory object by reference, and their futures are collected so that
 * the caller can wait on them and receive their failures.
 */
#include "art/Art.h"

#include <functional>
#include <future>
#include <vector>

#include "art/AchievementArt.h"
#include "art/AlphabetArt.h"
#include "art/Characters.h"
#include "art/DialogueArt.h"
#include "art/EditorArt.h"
#include "art/EvilSchoolArt.h"
#include "art/HudArt.h"
#include "art/LimoArt.h"
#include "art/MallArt.h"
#include "art/MenuArt.h"
#include "art/MurkleArt.h"
#include "art/NoteArt.h"
#include "art/OptionsArt.h"
#include "art/PixelDialogueArt.h"
#include "art/SchoolArt.h"
#include "art/StageArt.h"
#include "art/TankArt.h"
#include "art/TextAssets.h"
#include "art/UptownArt.h"
#include "art/WarCutsceneArt.h"
#include "art/WarStageArt.h"
#include "art/WeekArt.h"
#include "common/OutputDir.h"

namespace contentgen {

void generateArt(const OutputDir& out) {
  // The groups write disjoint files, so they run side by side to keep clean builds quick.
  const std::vector<std::function<void(const OutputDir&)>> groups = {
      NoteArt::generate,        AlphabetArt::generate,      Characters::generate,  HudArt::generate,
      MenuArt::generate,        StageArt::generate,         TextAssets::generate,  OptionsArt::generate,
      AchievementArt::generate, DialogueArt::generate,      EditorArt::generate,   UptownArt::generate,
      LimoArt::generate,        MallArt::generate,          SchoolArt::generate,   MurkleArt::generate,
      TankArt::generate,        WeekArt::generate,          WarStageArt::generate, WarCutsceneArt::generate,
      EvilSchoolArt::generate,  PixelDialogueArt::generate,
  };
  std::vector<std::future<void>> running;
  // The explicit async policy matters, since a deferred task would run only inside get(), one
  // after another. Passing the directory by reference is sound because no task outlives this
  // function.
  for (const auto& g : groups) running.push_back(std::async(std::launch::async, g, std::cref(out)));
  // get() rethrows a group's exception here. The futures not yet read still wait for their tasks
  // as the vector is destroyed.
  for (auto& r : running) r.get();
}

}  // namespace contentgen
