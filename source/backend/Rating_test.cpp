/*
 * Checks the default ratings against a fake settings record, and what a rating's window becomes
 * when the record or its field is absent. Checks that depend on the fake values run only when
 * useWindows reports that the fake was installed.
 */
#include "backend/Rating.h"

#include "runtime/Anon.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Registry.h"
#include "tests/support/ContentFolder.h"

namespace {

using backend::Rating;
using runtime::Dynamic;

// Installs a settings record with these windows (only when no real settings class exists).
bool useWindows(FakeSettings& settings, int sick, int good, int bad) {
  auto record = runtime::make<runtime::Anon>();
  record->setField("sickWindow", sick);
  record->setField("goodWindow", good);
  record->setField("badWindow", bad);
  return settings.use(Dynamic(record));
}

TEST(Judgements, DefaultListAndWindowsFromTheSettings) {
  FakeSettings settings;
  bool fake = useWindows(settings, 45, 90, 135);
  auto list = Rating::loadDefault();
  ASSERT_EQ(list->items.size(), 4u);
  struct Row {
    const char* name;
    int window;
    double mod;
    int score;
    bool splash;
  } rows[] = {{"sick", 45, 1, 350, true}, {"good", 90, 0.67, 200, false}, {"bad", 135, 0.34, 100, false}};
  // Covers the three ratings that have a window in the record. The fourth has no such field there
  // and is checked on its own below.
  for (size_t i = 0; i < 3; ++i) {
    const Rating& r = *list->items[i];
    EXPECT_EQ(r.name, rows[i].name);
    EXPECT_EQ(r.image, rows[i].name);
    if (fake) {
      EXPECT_EQ(r.hitWindow.toInt(), rows[i].window);
    }
    EXPECT_EQ(r.ratingMod, rows[i].mod);
    EXPECT_EQ(r.score, rows[i].score);
    EXPECT_EQ(r.noteSplash, rows[i].splash);
    EXPECT_EQ(r.hits, 0);
  }
  EXPECT_TRUE(list->items[3]->hitWindow.isNull());
  EXPECT_EQ(list->items[3]->score, 50);

  auto other = Rating::loadDefault();
  // Changing a hit count in one list must not show in the other, so each call has to create new
  // Rating objects.
  list->items[0]->hits = 5;
  EXPECT_EQ(other->items[0]->hits, 0);
}

TEST(Judgements, NoSettingsRecordOrFieldGivesNoWindow) {
  FakeSettings settings;
  if (useWindows(settings, 45, 90, 135)) {
    EXPECT_TRUE(Rating("perfect").hitWindow.isNull());
    const auto* cls = runtime::Registry::instance().findClass("backend.ClientPrefs");
    // Puts null in place of the whole record. The window must then be null, not the 0 that a
    // failed read leaves.
    putSettingsStatic(*cls->findStatic("data"), Dynamic());
    EXPECT_TRUE(Rating("sick").hitWindow.isNull());
  }
  Dynamic args[] = {Dynamic("marvelous")};
  // Creates the rating through the registry, as a script would, with a name that has no window
  // field.
  Dynamic made = runtime::Registry::instance().findClass("backend.Rating")->create(args);
  EXPECT_EQ(made.get("name").toString(), "marvelous");
  EXPECT_TRUE(made.get("hitWindow").isNull());
}

}  // namespace
