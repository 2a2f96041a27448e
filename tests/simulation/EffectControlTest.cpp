/*
 * Checks the pooled explosion effects that PrefabControl hands out by slot number. An effect
 * waits, active, until it is played; once its burst has died out, its node goes inactive under its
 * holder in BufferControl, and the next request for that slot gets the same object back. The tests
 * drive this cycle with the fixture's frames, then check the ring shape and the slot range.
 */
#include "simulation/EffectControl.h"

#include <gtest/gtest.h>

#include "LiveSystemFixture.h"
#include "engine/gfx/ParticleSystem.h"
#include "simulation/BufferControl.h"
#include "simulation/PrefabControl.h"

namespace {

class EffectControlTest : public LiveSystemTest {};

TEST_F(EffectControlTest, APlayedBurstGoesBackToThePoolAndIsReused) {
  EffectControl* fx = PrefabControl::share->GetExplosion(5);
  ASSERT_NE(fx, nullptr);
  ASSERT_NE(fx->effect, nullptr);
  EXPECT_TRUE(fx->node()->activeSelf());
  Frames(30);
  EXPECT_TRUE(fx->node()->activeSelf()) << "not played yet: it waits";

  fx->node()->SetPosition({3, 0, 0});
  fx->Play();
  Frames(2);
  EXPECT_GT(fx->effect->particleCount(), 50);
  EXPECT_TRUE(fx->node()->activeSelf());
  // 150 frames of 1/60 s make 2.5 s, which outlasts the longest debris.
  Frames(150);  // the debris lives at most 1.8 s
  engine::Node* holder = BufferControl::share->GetBufferPlace("Explosion5");
  EXPECT_FALSE(fx->node()->activeSelf());
  EXPECT_EQ(fx->node()->parent(), holder);

  EffectControl* again = PrefabControl::share->GetExplosion(5);
  // The same pointer proves reuse, and the zero particle count below proves that the last burst
  // was cleared.
  EXPECT_EQ(again, fx);
  EXPECT_TRUE(again->node()->activeSelf());
  EXPECT_EQ(again->effect->particleCount(), 0);
}

TEST_F(EffectControlTest, RingIsPlayedWithTheGivenRadiusAndWidth) {
  EffectControl* ring = PrefabControl::share->GetExplosion(4);
  ring->PlayRing(1.25f, 0.35f);
  EXPECT_FLOAT_EQ(ring->effect->shape.radius, 1.25f);
  EXPECT_FLOAT_EQ(ring->effect->shape.donutRadius, 0.35f);
  EXPECT_TRUE(ring->effect->isPlaying());
}

TEST_F(EffectControlTest, EverySlotHasItsOwnTemplate) {
  for (int slot = 0; slot < 7; ++slot) {
    EffectControl* fx = PrefabControl::share->GetExplosion(slot);
    ASSERT_NE(fx, nullptr) << slot;
    EXPECT_EQ(fx->node()->name(), "Explosion" + std::to_string(slot));
    EXPECT_GE(fx->effect->colorOverLifetime.color.colorKeys.size(), 3u);
  }
  // Slots run from 0 to 6; the first number past them gives null, not a default effect.
  EXPECT_EQ(PrefabControl::share->GetExplosion(7), nullptr);
}

}  // namespace
