/*
 * Builds notes with and without an open NoteBatch and checks that batching changes neither their
 * look nor their independence from each other. One helper builds a fixed small chart and another
 * flattens a note into text, so a batched chart can be compared with a live one note by note. The
 * remaining tests change settings or single notes once a batch has closed, or use no batch at all.
 * Notes put in the fixture's list are destroyed at teardown.
 */
#include "objects/NoteBatch.h"

#include <gtest/gtest.h>

#include <sstream>

#include "backend/Conductor.h"
#include "objects/Note.h"
#include "tests/support/GameplayFixture.h"

namespace {

using objects::Note;
using objects::NoteBatch;
using runtime::Dynamic;
using runtime::Ref;

class NoteBatchTest : public objects::testing::GameplayFolder {
 protected:
  void TearDown() override {
    // Notes go first, while the base fixture is still up; its own teardown runs last.
    for (auto& n : made) n->destroy();
    made.clear();
    GameplayFolder::TearDown();
  }

  // Heads on each lane, two of them with two hold pieces, one of them a hurt note.
  std::vector<Ref<Note>> chart() {
    // Even heads bring two pieces, so the twelve notes fall as: i=0 at 0-2, i=1 at 3, i=2 at 4-6,
    // i=3 at 7, i=4 at 8-10, i=5 at 11. Tests pick notes by these indices.
    std::vector<Ref<Note>> notes;
    for (int i = 0; i < 6; ++i) {
      // The link runs through hold pieces too: the head at index 3 follows the last piece of the
      // first trail, index 2.
      Note* prev = notes.empty() ? nullptr : notes.back().get();
      auto head = runtime::make<Note>(500.0 * i, i % 4, prev);
      head->set_noteType(i == 3 ? "Hurt Note" : "");
      notes.push_back(head);
      for (int k = 0; i % 2 == 0 && k < 2; ++k) {
        auto piece = runtime::make<Note>(500.0 * i + 100 * k, i % 4, notes.back().get(), true);
        piece->set_noteType(head->getNoteType());
        notes.push_back(piece);
      }
    }
    // Registered before returning, so a failed assertion in the test still leaves them to
    // teardown.
    made.insert(made.end(), notes.begin(), notes.end());
    return notes;
  }

  // What a script can read of a note's look and set-up.
  static std::string snapshot(Note& n) {
    std::ostringstream out;
    out << n.strumTime << ' ' << n.x << ' ' << n.y << ' ' << n.getWidth() << 'x' << n.getHeight() << ' '
        << n.frameWidth << 'x' << n.frameHeight << " scale " << n.scale->x << ',' << n.scale->y << " offset "
        << n.offset->x << ',' << n.offset->y << " origin " << n.origin->x << ',' << n.origin->y << " alpha "
        << n.getAlpha() << " aa " << n.antialiasing << " flipY " << n.flipY << " offsetX " << n.offsetX << " frame "
        << n.frameIndex() << " texture " << n.getTexture().toString() << " type " << n.getNoteType() << " hitsound "
        << n.hitsound << " miss " << n.missHealth << " rgb " << n.rgbShader->r << ',' << n.rgbShader->g << ','
        << n.rgbShader->b << " splash " << Dynamic(n.getNoteSplashData()).toString() << " playing "
        << n.animation->getName();
    // Frame indices are spelled out per animation because a batch may hand over a shared list
    // instead of searching the sheet again.
    for (const std::string& name : n.animation->getNameList()) {
      out << " [" << name;
      for (int f : n.animation->getByName(name)->frames) out << ' ' << f;
      out << ']';
    }
    return out.str();
  }

  std::vector<Ref<Note>> made;
};

TEST_F(NoteBatchTest, NotesMadeTogetherLookAsNotesMadeOneByOne) {
  // At 150 a beat lasts 400 ms, so the pieces' 100 ms spacing is a quarter of a beat.
  backend::Conductor::set_bpm(150);
  // Built before any batch opens, so these notes come from live readings and serve as the
  // reference.
  std::vector<Ref<Note>> alone = chart();
  std::vector<Ref<Note>> together;
  {
    NoteBatch batch;
    together = chart();
  }
  ASSERT_EQ(alone.size(), together.size());
  for (size_t i = 0; i < alone.size(); ++i) EXPECT_EQ(snapshot(*together[i]), snapshot(*alone[i])) << "note " << i;
}

TEST_F(NoteBatchTest, ReadingsEndWithTheBatch) {
  {
    NoteBatch batch;
    made.push_back(runtime::make<Note>(1000, 0));
    EXPECT_DOUBLE_EQ(made.back()->strumTime, 1000);
  }
  // Changed between batches: a reading kept from the first one would still give the old offset.
  settings->set("noteOffset", Dynamic(50));
  settings->set("arrowRGB", objects::testing::GameplaySettings::lanes({{0xFF112233, 0xFF445566, 0xFF778899},
                                                                       {0xFF00FFFF, 0xFFFFFFFF, 0xFF1542B7},
                                                                       {0xFF12FA05, 0xFFFFFFFF, 0xFF0A4447},
                                                                       {0xFFF9393F, 0xFFFFFFFF, 0xFF651038}}));
  {
    NoteBatch batch;
    made.push_back(runtime::make<Note>(1000, 0));
  }
  made.push_back(runtime::make<Note>(1000, 0));
  // Starts at 1, as note 0 was built before the change. Note 1 comes from the second batch, note 2
  // from none; both expect 1000 + 50.
  for (size_t i = 1; i < made.size(); ++i) {
    EXPECT_DOUBLE_EQ(made[i]->strumTime, 1050) << i;
    made[i]->defaultRGB();
    EXPECT_EQ(made[i]->rgbShader->g, int(0xFF445566)) << i;
  }
}

// Notes of a batch start from one shared splash record and make their own on the first
// write: what one note (or its type) changes is never seen by another.
TEST_F(NoteBatchTest, ASplashSettingWrittenOnOneNoteStaysOnThatNote) {
  std::vector<Ref<Note>> notes;
  {
    NoteBatch batch;
    notes = chart();
  }
  Note& plain = *notes[0];
  Note& other = *notes[3];
  Note& hurt = *notes[7];
  ASSERT_EQ(hurt.getNoteType(), "Hurt Note");
  // Read through splashSettings, which makes no copy, so this looks at the records as the batch
  // left them.
  EXPECT_EQ(hurt.splashSettings()->getField("texture").toString(), "noteSplashes/noteSplashes-electric");
  EXPECT_EQ(plain.splashSettings()->getField("texture").toString(), "noteSplashes");
  EXPECT_EQ(plain.splashSettings()->getField("r").toInt(), -1);

  // A script writing through the field, and one replacing the record.
  Dynamic(&plain).get("noteSplashData").asObject()->setField("texture", Dynamic("mine"));
  EXPECT_EQ(plain.getNoteSplashData()->getField("texture").toString(), "mine");
  // This call gives the second note its own copy only now, after the write, so a changed shared
  // record would show up here.
  EXPECT_EQ(other.getNoteSplashData()->getField("texture").toString(), "noteSplashes");
  auto own = runtime::make<runtime::Anon>();
  plain.setField("noteSplashData", Dynamic(own));
  EXPECT_EQ(plain.getNoteSplashData().get(), own.get());
  // A stored null must stay null, not bring back the starting record.
  plain.setField("noteSplashData", Dynamic());
  EXPECT_TRUE(plain.getField("noteSplashData").isNull());
  EXPECT_EQ(other.splashSettings()->getField("texture").toString(), "noteSplashes");
}

// The extra data and the trail list are made when first asked for; a value a script
// stores stays, null included.
TEST_F(NoteBatchTest, ExtraDataAndTailAreLiveAndKeepWhatIsStored) {
  made.push_back(runtime::make<Note>(1000, 0));
  made.push_back(runtime::make<Note>(1000, 1));
  Note& a = *made[0];
  Note& b = *made[1];
  Dynamic extra = a.getField("extraData");
  ASSERT_TRUE(extra.asObject());
  const Dynamic entry[] = {Dynamic("spark"), Dynamic(3)};
  extra.asObject()->callMethod("set", entry);
  // The same array serves both calls: set takes key and value, get only the first element.
  EXPECT_EQ(a.getExtraData()->callMethod("get", runtime::Args(entry, 1)).toInt(), 3);
  EXPECT_NE(b.getExtraData().get(), a.getExtraData().get());
  a.setField("extraData", Dynamic());
  EXPECT_TRUE(a.getField("extraData").isNull());

  Dynamic tail = a.getField("tail");
  ASSERT_TRUE(tail.as<Note::NoteList>());
  // Pushed through the reflected value and counted through the getter, which shows both reach the
  // same list.
  tail.as<Note::NoteList>()->items.push_back(made[1]);
  EXPECT_EQ(a.getTail()->length(), 1);
  a.setField("tail", Dynamic());
  EXPECT_TRUE(a.getField("tail").isNull());
  // Teardown calls destroy on this note once more, so a second call has to be harmless too.
  a.destroy();  // a note without a trail list still comes apart
}

}  // namespace
