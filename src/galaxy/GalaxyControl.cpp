/*
 * Drives a run on the galaxy screen. Start loads the player's system, measures it, sets up the
 * generator, menu and camera from it, then starts two sequences: one opens and ends the run, the
 * other looks for dead enemies. Taps only change the shared speed, which Update turns into motion
 * before it moves the enemies. New systems, whatever their source, join through AddToEnemySolar
 * and leave through RemoveEnemy, which keep the list, HP labels and radar in step.
 */
#include "galaxy/GalaxyControl.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/glm.hpp>

#include "engine/Node.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/os/Log.h"
#include "engine/ui/Localization.h"
#include "galaxy/GalaxyCam.h"
#include "galaxy/GalaxyHud.h"
#include "galaxy/GalaxyRandomSolar.h"
#include "model/Planet.h"
#include "model/SolarManager.h"
#include "simulation/Creator.h"
#include "simulation/PlanetSystem.h"
#include "simulation/SolarSlots.h"
#include "simulation/SolarSystem.h"

namespace {
constexpr float kMaxSpeed = 99.9f;

int RandomInt(int a, int b) { return GalaxyRandomSolar::RandomInt(a, b); }
float RandomReal(float a, float b) { return GalaxyRandomSolar::RandomReal(a, b); }

// A zero or non-finite length gives the zero vector, as dividing by it would put NaN into speeds
// and then into positions.
glm::vec3 SafeNormalize(glm::vec3 v) {
  const float len = glm::length(v);
  return len > 0 && std::isfinite(len) ? v / len : glm::vec3(0.0f);
}
}  // namespace

void GalaxyControl::Awake() { share = this; }

void GalaxyControl::OnDestroy() {
  // Shared pointers are cleared only while they still refer to this screen's objects, so values
  // set by a successor survive.
  if (share == this) share = nullptr;
  // The player's system goes with the screen: nothing may count gains for it any more.
  if (GameDefine::Planet::masterSolar == mySolar_) GameDefine::Planet::masterSolar = nullptr;
  if (SolarManager* slots = SolarManager::share)
    if (slots->currentSolar == mySolar_) slots->currentSolar = nullptr;
}

std::string GalaxyControl::GetString(const std::string& text) { return engine::ui::GetString(text); }

void GalaxyControl::Start() {
  SolarManager* slots = SolarManager::share;
  // Without the store neither sequence starts, so isRunning stays false and taps are ignored.
  if (!slots) {
    engine::LogError("myGalaxy: no slot store");
    return;
  }
  SolarManager::LoadSolarOrderIndex();
  if (!slots->currentSolarParameter) slots->LoadCurrentSolarParameter();
  mySolar_ = SolarSlots::LoadSolarSystem(slots->currentSolarParameter);
  slots->currentSolar = mySolar_;
  GameDefine::Planet::masterSolar = mySolar_;
  if (mySolar_) {
    if (mySolar_->IsStandalonePlanet()) mySolar_->ReConfigCamAsSun();
    mySolar_->SolarCollisionEnable(true);
  }
  // Has to come before the generator is configured, which takes the level and mass found here.
  FindCurrentState(mySolar_);
  if (generator) generator->ConfigPlayerState(currentLevel, currentMass);
  if (menu) menu->RadarSetMySolar(mySolar_);
  if (cam) cam->ZoomToSolar(mySolar_);
  ConfigSolarHP(mySolar_);
  if (menu) menu->ConfigUI();
  StartSequence(MainSequence());
  StartSequence(EnemyCheck());
}

// Takes the highest level and the highest mass of single planets, not sums, and the two may come
// from different planets. Masses 100 and 40 give 100, and a currentSafeyMass of 150.
void GalaxyControl::FindCurrentState(SolarSystem* solar) {
  currentLevel = 0;
  currentMass = 0;
  if (solar) {
    for (const PlanetSystem* p : solar->AllPlanets()) {
      if (!p->hasDetail()) continue;
      currentLevel = std::max(currentLevel, p->detail()->level);
      currentMass = std::max(currentMass, p->detail()->mass);
    }
  }
  // The multiplication comes first, in unsigned 64-bit arithmetic (masses stay below 10^18,
  // so three times one still fits).
  currentSafeyMass = (currentMass * 3) >> 1;
  currentSolarRadius = solar ? solar->Radius() : 0.0f;
}

void GalaxyControl::ConfigSolarHP(SolarSystem* solar) {
  if (!solar) return;
  for (PlanetSystem* p : solar->AllPlanets()) {
    if (!p->hasDetail()) continue;
    p->detail()->HP = p->detail()->mass;
    if (menu) menu->AddPlanetHP(p);
  }
}

void GalaxyControl::RemoveSolorHP(SolarSystem* solar) {
  if (!solar || !menu) return;
  for (PlanetSystem* p : solar->AllPlanets()) menu->RemovePlanetHP(p);
}

void GalaxyControl::MoveDirection(glm::vec3 direction) {
  if (!isRunning) return;
  speed += direction * moveRatio;
  // Quick taps push harder: from rest the multipliers are 1, 2.5, 4 and then 5. Update takes back
  // one per second, down to 1.
  moveRatio = std::min(moveRatio + 1.5f, 5.0f);
  const float len = glm::length(speed);
  if (len > kMaxSpeed) speed = speed / len * kMaxSpeed;
}

void GalaxyControl::Update() {
  const float dt = engine::Time::deltaTime;
  if (mySolar_) {
    mySolar_->speed = speed;
    engine::Node* n = mySolar_->node();
    n->SetPosition(n->Position() + speed * dt);
  }
  // Drag takes about a tenth of the speed per second. It only approaches zero, so the cut-off
  // below brings the system to a real stop.
  speed -= speed * dt * 0.1f;
  moveRatio = std::max(moveRatio - dt, 1.0f);
  if (glm::length(speed) < 0.0001f) speed = glm::vec3(0.0f);
  MoveEnemys(dt);
}

void GalaxyControl::MoveEnemys(float dt) {
  for (SolarSystem* e : enemys) {
    // A scale of zero marks a parked system: one added without a speed, or one that has lost its
    // centre.
    if (!(e->speedScale > std::numeric_limits<float>::min())) continue;
    engine::Node* n = e->node();
    n->SetPosition(n->Position() + e->speed * dt);
    e->speed *= e->speedScale;
    // The scale applies per frame. At 0.9999 a speed of 1 takes about 12,000 frames to fall to
    // 0.3; then 0.99 brakes it to 0.001 in about 570 more, and a new heading is drawn.
    const float len = glm::length(e->speed);
    if (len < 0.3f) e->speedScale = 0.99f;
    if (len <= 0.001f) {
      glm::vec3 heading;
      if (RandomInt(0, 2) != 0 || !mySolar_) {
        heading = {RandomReal(-1, 1), 0, RandomReal(-1, 1)};
      } else {
        heading = mySolar_->node()->Position() - n->Position();
        heading.x *= RandomReal(0.75f, 1.25f);
        heading.z *= RandomReal(0.75f, 1.25f);
      }
      e->speed = SafeNormalize(heading) * RandomReal(1, 2);
      e->speedScale = 0.9999f;
    }
  }
}

void GalaxyControl::LateUpdate() {
  if (cam && mySolar_) cam->node()->SetPosition(mySolar_->node()->Position());
}

// The angle covers one quarter circle and the two random signs mirror it into the others. The
// result lies in the y = 0 plane at exactly the given radius: 30 degrees with x negated and radius
// 10 gives about (-5, 0, 8.66).
glm::vec3 GalaxyControl::RandomPosition(float radius) {
  const float a = glm::radians(RandomReal(0, 90));
  const float sx = RandomInt(0, 1) == 1 ? -1.0f : 1.0f;
  const float sz = RandomInt(0, 1) == 1 ? -1.0f : 1.0f;
  return glm::vec3(sx * std::sin(a), 0, sz * std::cos(a)) * radius;
}

void GalaxyControl::AddToEnemySolar(SolarSystem* solar, float moveSpeed) {
  if (!solar) return;
  const glm::vec3 home = mySolar_ ? mySolar_->node()->Position() : glm::vec3(0.0f);
  const float camRange = cam ? cam->CamMaxRange : 0.0f;
  // Leaves a gap of 2 between the newcomer's edge and the larger of the view range and the
  // player's radius. With range 20, own radius 12 and a newcomer of radius 5 the distance is 27.
  const float d = std::max(camRange, currentSolarRadius) + solar->Radius() + 2;
  const glm::vec3 p = RandomPosition(d) + home;
  if (moveSpeed > 0) {
    glm::vec3 v = home - p;
    // Scaling x and z separately bends the course so that it may miss the player; a course along
    // one axis keeps its direction.
    v.x *= RandomReal(0.75f, 1.25f);
    v.z *= RandomReal(0.75f, 1.25f);
    solar->speed = SafeNormalize(v) * moveSpeed;
    solar->speedScale = 0.9999f;
  } else {
    solar->speed = glm::vec3(0.0f);
    solar->speedScale = 0;
  }
  solar->node()->SetPosition(p);
  ConfigSolarHP(solar);
  if (menu) menu->RadarAddEnemy(solar);
  enemys.push_back(solar);
}

void GalaxyControl::CreateRandomSolar() {
  if (!generator) return;
  // A monster needs level 10 or more and a draw of 0, and comes once, since hasMonster is not
  // cleared here. It is added with speed 0 and so stays parked.
  if (hasMonster || currentLevel < 10 || RandomInt(0, 9) != 0) {
    AddToEnemySolar(generator->GetSolar(), RandomReal(1, 2));
  } else {
    hasMonster = true;
    AddToEnemySolar(generator->GetMonsterSolar(), 0);
  }
}

void GalaxyControl::CreateMySolar() {
  const auto& index = SolarManager::solarOrderIndex;
  if (index && index->order.size() > 1) {
    const int current = SolarManager::currentIndex();
    const int last = static_cast<int>(index->order.size()) - 1;
    int slot = current;
    // The cap ends the search even if every draw hits the current slot. A slot that fails to load
    // falls through to the refund message.
    for (int draw = 0; draw < 50; ++draw) {
      slot = index->order[RandomInt(0, last)];
      if (slot != current) break;
    }
    if (auto parameter = SolarManager::LoadSolarParameter(slot)) {
      if (SolarSystem* solar = SolarSlots::LoadSolarSystem(parameter)) {
        solar->SolarCollisionEnable(true);
        AddToEnemySolar(solar, RandomReal(1, 2));
        return;
      }
    }
  }
  ShowNoMySolarMessage();
}

void GalaxyControl::ShowNoMySolarMessage() {
  if (!menu) return;
  menu->RefundMySolarButton();
  menu->ShowMessage(GetString("You don't have others solar"), 1.0f);
}

void GalaxyControl::CreateAsteroid() {
  Creator* creator = Creator::share;
  if (!creator) return;
  const glm::vec3 home = mySolar_ ? mySolar_->node()->Position() : glm::vec3(0.0f);
  const float camRadius = cam ? cam->CamRadius : 0.0f;
  const glm::vec3 p = RandomPosition(camRadius * RandomReal(1.5f, 2.0f)) + home;
  creator->ConfigAsteroidZoneDetail(p, 1, home - p);
  // Grows evenly from 1 at level 0 to 20 at level 20 and stays there. Level 10 gives 10.5, so a
  // draw of 1000 makes a mass of 10500; at level 20 the same draw makes 20000, cut to 15000.
  const float f = 1.0f + (20.0f - 1.0f) * std::clamp(currentLevel / 20.0f, 0.0f, 1.0f);
  const int t = RandomInt(800, 2999);
  const int u = RandomInt(20, 49);
  const auto totalMass = std::min<std::uint64_t>(static_cast<std::uint64_t>(std::nearbyint(f * t)), 15000);
  const int number = std::min(u + currentLevel, 200);
  const float area = std::clamp(mySolar_ ? mySolar_->Radius() : 0.0f, 15.0f, 100.0f);
  creator->CreateAsteroidZoneItem(number, totalMass, area, false);
}

engine::Sequence GalaxyControl::MainSequence() {
  if (menu) menu->ShowMainMessage(GetString("Press any where to move"), 2.0f);
  isRunning = true;
  co_await engine::WaitSeconds(2);
  if (menu) menu->ShowMainMessage(GetString("Press the bottom buttons"), 2.0f);
  while (isRunning) {
    co_await engine::WaitSeconds(1);
    if (!mySolar_ || mySolar_->CheckLostCenter()) isRunning = false;
  }
  // isRunning is already false here, so no tap can add speed again after this reset.
  speed = glm::vec3(0.0f);
  if (mySolar_) mySolar_->CheckAlive();
  const bool dead = !mySolar_ || mySolar_->isDead;
  if (menu) menu->ShowMainMessage(GetString(dead ? "Your solar is destroyed" : "Lost solar center"), 5.0f);
}

engine::Sequence GalaxyControl::EnemyCheck() {
  while (true) {
    co_await engine::WaitSeconds(1);
    SolarSystem* dead = nullptr;
    // By index: the buttons may append while the pass waits between frames; only this
    // sequence removes, so the indices before the end stay valid.
    for (std::size_t i = 0; i < enemys.size(); ++i) {
      // Checks one system per frame to spread the work. A pass stops at the first dead one, so two
      // dead systems are removed in separate passes.
      co_await engine::EndOfFrame();
      if (i >= enemys.size()) break;
      SolarSystem* s = enemys[i];
      if (s->CheckLostCenter()) s->speedScale = 0;
      s->CheckAlive();
      if (s->isDead) {
        dead = s;
        break;
      }
    }
    if (dead) {
      co_await engine::EndOfFrame();
      RemoveEnemy(dead);
    }
  }
}

void GalaxyControl::RemoveEnemy(SolarSystem* solar) {
  auto it = std::find(enemys.begin(), enemys.end(), solar);
  // A system no longer in the list is ignored, so a second call cannot destroy its node again. The
  // node goes last, because removing the HP labels still walks its planets.
  if (it == enemys.end()) return;
  enemys.erase(it);
  RemoveSolorHP(solar);
  if (menu) menu->RadarRemoveEnemy(solar);
  solar->node()->Destroy();
}

void GalaxyControl::BackToMainScene() {
  // Saving comes before the screen change, because OnDestroy drops the shared pointers to the
  // player's system.
  SolarSlots::ManualSaveSolar();
  if (engine::World* w = world()) w->LoadScreen("MainScene");
}
