// The per-frame work of the notes on screen: 2,000 notes and sustain pieces, each
// updated (hit windows), placed along its receptor and, when held, clipped at the
// receptor's centre, with the visibility test the play state makes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "backend/Conductor.h"
#include "backend/Paths.h"
#include "objects/Note.h"
#include "objects/StrumNote.h"
#include "runtime/Trace.h"

namespace {

struct Lanes {
  std::vector<runtime::Ref<objects::StrumNote>> strums;
  std::vector<runtime::Ref<objects::Note>> notes;

  explicit Lanes(int count) {
    for (int player = 0; player < 2; ++player)
      for (int lane = 0; lane < 4; ++lane) {
        auto s = runtime::make<objects::StrumNote>(42, 50, lane, player);
        s->postAddedToGroup();
        strums.push_back(s);
      }
    // Heads with trails of three pieces, spread over the 1.6 s the screen shows at
    // speed 1, half of them held so their pieces get clipped.
    objects::Note* previous = nullptr;
    for (int i = 0; static_cast<int>(notes.size()) < count; ++i) {
      const int lane = i % 4;
      const double time = 1000 + i * 3.0;
      auto head = runtime::make<objects::Note>(time, lane, previous);
      head->mustPress = i % 8 < 4;
      notes.push_back(head);
      previous = head.get();
      for (int p = 0; p < 3 && static_cast<int>(notes.size()) < count; ++p) {
        auto piece = runtime::make<objects::Note>(time + p * 100, lane, previous, true);
        piece->mustPress = head->mustPress;
        piece->wasGoodHit = i % 2 == 0;
        notes.push_back(piece);
        previous = piece.get();
      }
    }
  }
  ~Lanes() {
    for (auto& n : notes) n->destroy();
  }

  void frame(double elapsed) {
    for (auto& n : notes) {
      objects::StrumNote* strum = strums[size_t(n->noteData + (n->mustPress ? 4 : 0))].get();
      n->update(elapsed);
      n->followStrumNote(strum, backend::Conductor::stepCrochet, 1);
      if (n->isSustainNote && strum->sustainReduce) n->clipToStrumNote(strum);
      n->visible = n->y > -n->getHeight() && n->y < 720;
    }
  }
};

void BM_NotesFollowTheirReceptors(benchmark::State& state) {
  runtime::setTraceSink([](std::string_view) {});
  std::filesystem::current_path(std::filesystem::path(VORTA_SOURCE_DIR) / "tests" / "fixtures" / "gameplay");
  backend::Paths::setCurrentLevel("shared");
  backend::Conductor::set_bpm(150);
  Lanes lanes(static_cast<int>(state.range(0)));
  double now = 1000;
  for (auto _ : state) {
    backend::Conductor::songPosition = now;
    lanes.frame(1.0 / 60);
    now += 1000.0 / 60;
    if (now > 4000) now = 1000;
  }
  state.counters["notes"] = static_cast<double>(lanes.notes.size());
  runtime::setTraceSink({});
}
BENCHMARK(BM_NotesFollowTheirReceptors)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
