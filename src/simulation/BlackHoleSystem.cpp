/*
 * Settles what happens when a black hole's body touches another body, by comparing their hit
 * points. Awake hooks the child body's callback to OnHitBlackHole, which picks the loser and
 * passes it to CapturePlanetSequence. That starts Capture, which copies the loser, applies the
 * damage to the real one, and lets Shrink scale the copy away.
 */
#include "simulation/BlackHoleSystem.h"

#include <algorithm>

#include "engine/Node.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "model/Planet.h"
#include "simulation/PlanetBody.h"
#include "simulation/PlanetSystem.h"
#include "simulation/SunControl.h"

using GameDefine::PlanetType;

void BlackHoleSystem::Awake() {
  if (!planet) planet = node()->GetComponent<PlanetSystem>();
  if (engine::Node* b = node()->Find("Body")) body = b->GetComponent<PlanetBody>();
  if (body) body->onHitBlackHole = [this](engine::physics::Collider* v) { OnHitBlackHole(v); };
}

void BlackHoleSystem::OnHitBlackHole(engine::physics::Collider* volume) {
  if (!volume || !volume->node() || !planet || !planet->hasDetail()) return;
  PlanetBody* otherBody = volume->node()->GetComponent<PlanetBody>();
  PlanetSystem* other = otherBody ? otherBody->planet : nullptr;
  if (!other || other == planet || !other->isAlive() || !other->hasDetail()) return;
  if (!planet->isAlive()) return;

  // The detail set by the factory wins; without one, the planet's own record is read and changed.
  auto& mine = detail ? static_cast<GameDefine::PlanetDetail&>(*detail) : *planet->detail();
  auto& theirs = *other->detail();
  const std::uint64_t H = mine.HP;
  const std::uint64_t h = theirs.HP;
  if (theirs.type == PlanetType::blackhole) {
    // Between two black holes, the one with fewer hit points, or an equal number, does nothing
    // here.
    if (h >= H) return;
  } else if (H < h) {
    // The black hole gives way: it deals its hit points and vanishes.
    other->DamageByOthers(H);
    CapturePlanetSequence(planet);
    return;
  }
  // The gain is the victim's mass, not its hit points, and it is read before the capture damages
  // the victim.
  const std::uint64_t mass = theirs.mass;
  GameDefine::Planet::AddMass(mine.earningMass, mass);
  GameDefine::Planet::AddMass(mine.HP, mass);
  GameDefine::Planet::AddEarnedMass(planet, mass);
  CapturePlanetSequence(other);
}

void BlackHoleSystem::CapturePlanetSequence(PlanetSystem* otherPlanet) {
  if (!otherPlanet) return;
  StartSequence(Capture(otherPlanet));
}

engine::Sequence BlackHoleSystem::Capture(PlanetSystem* otherPlanet) {
  // The copy and the star check come before the damage, while the body is still whole.
  PlanetSystem* copy = otherPlanet->ConeImage();
  const bool isStar = otherPlanet->hasDetail() && otherPlanet->type() == PlanetType::sun;
  if (copy && isStar) engine::Send(copy->node(), "StopSunEffect");
  otherPlanet->DamageByBlackHole();
  if (!copy) co_return;
  if (otherPlanet == planet) {
    // This black hole has just gone inactive, which ends its own sequences: the copy shrinks
    // under its own controller instead, so it does not stay behind as a ghost.
    if (auto* own = copy->node()->GetComponent<BlackHoleSystem>()) {
      own->StartSequence(own->Shrink(copy->node()));
      co_return;
    }
    copy->node()->Destroy();
    co_return;
  }
  co_await Shrink(copy->node());
}

engine::Sequence BlackHoleSystem::Shrink(engine::Node* copyNode) {
  // A handle, because the copy may be destroyed by others between frames.
  engine::Handle<engine::Node> copy(copyNode);
  const glm::vec3 from = copyNode->LocalScale();
  float t = 0;
  while (t < kShrinkSeconds) {
    co_await engine::NextFrame();
    t += engine::Time::deltaTime;
    // The last step can overshoot, hence the floor at zero; after 0.125 of 0.5 seconds the factor
    // is 0.75.
    if (engine::Node* c = copy.get()) c->SetLocalScale(from * std::max(0.0f, 1 - t / kShrinkSeconds));
  }
  if (engine::Node* c = copy.get()) c->SetLocalScale(glm::vec3(0));
  co_await engine::EndOfFrame();
  if (engine::Node* c = copy.get()) c->Destroy();
}
