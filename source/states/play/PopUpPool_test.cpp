// Reusing finished pop-up sprites: only those nothing else holds come back, as new ones.
#include <gtest/gtest.h>

#include "states/play/PopUpPool.h"

namespace {

using flixel::FlxSprite;
using runtime::Ref;
using states::PopUpPool;

// Leaves marks on the sprite (x, velocity, alpha, destroyed) so a later take() shows whether it
// was renewed.
Ref<FlxSprite> finished(PopUpPool& pool) {
  Ref<FlxSprite> s = pool.take();
  s->x = 40;
  s->velocity->y = -150;
  s->setAlpha(0);
  s->destroy();
  return s;
}

TEST(PopUpPoolTest, AFinishedSpriteNobodyHoldsComesBackAsNew) {
  PopUpPool pool;
  Ref<FlxSprite> s = finished(pool);
  FlxSprite* raw = s.get();
  // Moved, not copied: take() reuses a sprite only at a reference count of 1, which here is the
  // pool's own.
  pool.give(std::move(s));
  Ref<FlxSprite> again = pool.take();
  EXPECT_EQ(again.get(), raw);
  EXPECT_TRUE(again->exists);
  EXPECT_FALSE(again->isDestroyed());
  EXPECT_DOUBLE_EQ(again->x, 0);
  EXPECT_DOUBLE_EQ(again->velocity->y, 0);
  EXPECT_DOUBLE_EQ(again->getAlpha(), 1);
  EXPECT_EQ(pool.size(), 0u);
}

TEST(PopUpPoolTest, ASpriteHeldElsewhereIsNotTakenUntilLetGo) {
  PopUpPool pool;
  Ref<FlxSprite> kept = finished(pool);  // a script keeps it
  pool.give(kept);
  // The count is 2, so take() puts the sprite back in the queue and makes a new one.
  Ref<FlxSprite> other = pool.take();
  EXPECT_NE(other.get(), kept.get());
  EXPECT_TRUE(kept->isDestroyed());
  EXPECT_DOUBLE_EQ(kept->x, 40);
  FlxSprite* raw = kept.get();
  // Now the pool holds the last reference, and the same sprite comes out.
  kept.reset();
  EXPECT_EQ(pool.take().get(), raw);
}

TEST(PopUpPoolTest, KeepsAtMostItsLimit) {
  PopUpPool pool;
  // Each give past the limit drops the oldest sprite first, so the size stays put.
  for (size_t i = 0; i < PopUpPool::kMaxKept + 3; ++i) pool.give(runtime::make<FlxSprite>());
  EXPECT_EQ(pool.size(), PopUpPool::kMaxKept);
}

}  // namespace
