// The notes waiting to spawn: made from the chart as they are reached, while scripts see
// the whole queue, as long as the chart, and can read and change any waiting note.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "backend/Records.h"
#include "runtime/Json.h"
#include "runtime/RowList.h"
#include "states/play/SongNotes.h"
#include "tests/support/PlayFixture.h"
#include "tests/support/UntimedWorkBudget.h"

namespace {

using runtime::Dynamic;
using runtime::Ref;
using states::PlayState;

class PendingNotesTest : public states::testing::PlayFixture {
 protected:
  // A chart of `count` player notes, one every `spacing` ms from 500 ms, on lanes 0 to 3 in turn.
  void writeLongChart(const std::string& name, int count, int spacing = 50) {
    std::string notes;
    for (int i = 0; i < count; ++i)
      notes += (i ? ", [" : "[") + std::to_string(500 + spacing * i) + ", " + std::to_string(i % 4) + ", 0]";
    writeChart(name, notes);
  }
  void writeScript(const std::string& song, const std::string& file, const std::string& text) {
    const auto folder = gameFolder() / "mods/playtest/data" / song;
    std::filesystem::create_directories(folder);
    std::ofstream(folder / file) << text;
  }
};

TEST_F(PendingNotesTest, NotesFarFromTheScreenAreNotMadeAtLoad) {
  writeLongChart("far", 20000);
  Ref<PlayState> p = play("far");
  EXPECT_EQ(p->unspawnNotes->length(), 20000);
  EXPECT_GT(p->unspawnNotes->unmade(), 10000u);
  EXPECT_LT(p->chartNotes.size(), 10000u);
  // Reading the last entry makes it, with the time and lane of the chart.
  auto* last = p->unspawnNotes->at(19999).as<objects::Note>();
  ASSERT_NE(last, nullptr);
  EXPECT_DOUBLE_EQ(last->strumTime, 500 + 50 * 19999);
  EXPECT_EQ(last->noteData, 19999 % 4);
  EXPECT_TRUE(last->mustPress);
  EXPECT_EQ(last->prevNote->nextNote.get(), last) << "linked to the note before it in the chart";
  EXPECT_EQ(p->unspawnNotes->unmade(), 0u);
}

TEST_F(PendingNotesTest, AScriptReadsAndChangesWaitingNotesFarAhead) {
  writeLongChart("reach", 12000);
  writeScript("reach", "reach.lua", R"(
function onCreatePost()
  local count = getProperty('unspawnNotes.length')
  setVar('count', count)
  setVar('lastTime', getPropertyFromGroup('unspawnNotes', count - 1, 'strumTime'))
  setPropertyFromGroup('unspawnNotes', 10000, 'noteType', 'Hurt Note')
  setPropertyFromGroup('unspawnNotes', 10001, 'strumTime', 50000)
end
)");
  Ref<PlayState> p = play("reach");
  EXPECT_EQ(p->variables->get(Dynamic("count")).toInt(), 12000);
  EXPECT_DOUBLE_EQ(p->variables->get(Dynamic("lastTime")).toFloat(), 500 + 50 * 11999);
  const auto& queue = p->unspawnNotes->all();
  ASSERT_EQ(queue.size(), 12000u);
  EXPECT_TRUE(queue[10000]->hitCausesMiss);
  EXPECT_EQ(queue[10000]->getNoteType(), "Hurt Note");
  EXPECT_DOUBLE_EQ(queue[10001]->strumTime, 50000);
}

TEST_F(PendingNotesTest, AChangeToANoteNotYetReachedHoldsWhenItSpawns) {
  writeLongChart("later", 6000, 5);
  // Set on a note the song reaches long after the load; the hook reads it as it spawns.
  writeScript("later", "later.lua", R"(
function onCreatePost()
  setPropertyFromGroup('unspawnNotes', 5000, 'multAlpha', 0.25)
end
function onSpawnNote(index, lane, kind, sustain, time)
  if time == 500 + 5 * 5000 then setVar('spawnedAlpha', getPropertyFromGroup('notes', index, 'multAlpha')) end
end
)");
  modifier("botplay", Dynamic(true));
  Ref<PlayState> p = play("later");
  until(500 + 5 * 5000);
  EXPECT_DOUBLE_EQ(p->variables->get(Dynamic("spawnedAlpha")).toFloat(), 0.25);
}

TEST_F(PendingNotesTest, AScriptRemovingOrInsertingAtTheFrontKeepsTheQueueWhole) {
  writeLongChart("edit", 6000);
  Ref<PlayState> p = play("edit");
  auto& q = *p->unspawnNotes;
  Dynamic second = q.at(1);
  q.removeAt(0);
  EXPECT_EQ(q.length(), 5999);
  EXPECT_EQ(q.at(0).as<objects::Note>(), second.as<objects::Note>());
  q.insertAt(0, Dynamic());
  EXPECT_EQ(q.length(), 6000);
  // Nothing read past the front: the rest waits unmade, counted all the same.
  EXPECT_GT(q.unmade(), 0u);
  EXPECT_DOUBLE_EQ(q.at(5999).as<objects::Note>()->strumTime, 500 + 50 * 5999);
  q.clearAll();
  EXPECT_EQ(q.length(), 0);
  EXPECT_TRUE(q.at(0).isNull());
}

TEST_F(PendingNotesTest, ADenseChartIsMadeAheadOfTheSpawningAFewNotesAFrame) {
  // A note every 2 ms: the load makes the first run, the frames the rest.
  const int count = 10000, spacing = 2;
  writeLongChart("dense", count, spacing);
  modifier("botplay", Dynamic(true));
  Ref<PlayState> p = play("dense");
  std::size_t made = p->unspawnNotes->madeSoFar();
  ASSERT_LT(made, std::size_t(count));
  std::size_t most = 0;
  for (int i = 0; i < 3600 && made < std::size_t(count); ++i) {
    frame();
    const std::size_t now = p->unspawnNotes->madeSoFar();
    most = std::max(most, now - made);
    made = now;
    // The notes the spawning reaches in the coming second are made already.
    const double reach = position() + p->spawnTime + 1000;
    const double due = std::clamp((reach - 500) / spacing + 1, 0.0, double(count));
    ASSERT_GE(double(made), due) << "at " << position();
  }
  EXPECT_EQ(made, std::size_t(count));
  EXPECT_LE(most, states::SongNotes::kMakePerFrame);
  EXPECT_GT(most, 0u);
  EXPECT_TRUE(toTheEnd());
  int hits = 0;
  for (auto& r : p->ratingsData->items) hits += r->hits;
  EXPECT_EQ(hits, count) << "every note made, spawned and hit once";
  EXPECT_EQ(p->songMisses, 0);
}

TEST_F(PendingNotesTest, AScriptWalkingTheQueueOfAPackedDenseChartSeesEveryNoteAsCharted) {
  const vorta::testing::UntimedWorkBudget untimed;  // ten thousand game calls in one hook
  // A note every millisecond on all eight lanes; some typed by name, some by number, one hold.
  const int count = 2400;
  std::string notes;
  for (int i = 0; i < count; ++i) {
    const std::string type = i % 10 == 5 ? ", \"Alt Animation\"" : i % 10 == 7 ? ", 3" : "";
    notes += (i ? ", [" : "[") + std::to_string(500 + i) + ", " + std::to_string(i % 8) + ", " + (i == 1 ? "300" : "0") +
             type + "]";
  }
  writeChart("packed", notes);
  writeScript("packed", "walk.lua", R"(
function onCreatePost()
  local n = getProperty('unspawnNotes.length')
  local player, alt, hurt, pieces, sum, sorted = 0, 0, 0, 0, 0, true
  local before = -1
  for i = 0, n - 1 do
    local t = getPropertyFromGroup('unspawnNotes', i, 'strumTime')
    if t < before then sorted = false end
    before = t
    sum = sum + t
    if getPropertyFromGroup('unspawnNotes', i, 'mustPress') then player = player + 1 end
    local kind = getPropertyFromGroup('unspawnNotes', i, 'noteType')
    if kind == 'Alt Animation' then alt = alt + 1 end
    if kind == 'Hurt Note' then hurt = hurt + 1 end
    if getPropertyFromGroup('unspawnNotes', i, 'isSustainNote') then pieces = pieces + 1 end
  end
  setVar('count', n) setVar('player', player) setVar('alt', alt) setVar('hurt', hurt)
  setVar('pieces', pieces) setVar('sum', sum) setVar('sorted', sorted)
end
)");
  Ref<PlayState> p = play("packed");
  auto var = [&](const char* name) { return p->variables->get(Dynamic(name)); };
  // 300 ms at 120 bpm is two steps: three pieces, at 501, 626 and 751 ms.
  EXPECT_EQ(var("count").toInt(), count + 3);
  EXPECT_EQ(var("player").toInt(), count / 2 + 3);
  EXPECT_EQ(var("alt").toInt(), count / 10);
  EXPECT_EQ(var("hurt").toInt(), count / 10) << "type 3 of the list";
  EXPECT_EQ(var("pieces").toInt(), 3);
  EXPECT_TRUE(var("sorted").truthy());
  double sum = 501 + 626 + 751;
  for (int i = 0; i < count; ++i) sum += 500 + i;
  EXPECT_DOUBLE_EQ(var("sum").toFloat(), sum);
  // The chart itself was only read for its values: its rows are still packed, and read whole.
  auto* sections = backend::Records::get(PlayState::SONG, "notes").as<runtime::ArrayBase>();
  ASSERT_NE(sections, nullptr);
  auto* rows = backend::Records::get(sections->at(0), "sectionNotes").as<runtime::RowList>();
  ASSERT_NE(rows, nullptr);
  EXPECT_TRUE(rows->packed());
  EXPECT_EQ(runtime::Json::stringify(rows->at(7)), "[507,7,0,3]");
  EXPECT_EQ(rows->length(), count);
}

}  // namespace
