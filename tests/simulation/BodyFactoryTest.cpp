/*
 * Turns records into live bodies, rings, orbits and asteroids through the fixture's creator() and
 * checks what arrives on the nodes. A typical test makes a record with PlanetBuilder, may adjust
 * its fields, passes it to CreatePlanet and compares the resulting components and materials with
 * that same record. The body and its controllers hold the record itself, so many checks compare
 * pointers, and building a body can write back into its record. Other tests cover damaged input,
 * random ranges and the arithmetic of explosions.
 */
#include <set>

#include "LiveSystemFixture.h"
#include "engine/gfx/LineRenderer.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/os/Log.h"
#include "simulation/InitialPlanetControl.h"
#include "simulation/AsteroidBody.h"
#include "simulation/BlackHoleControl.h"
#include "simulation/BlackHoleSystem.h"
#include "simulation/NeutronStarControl.h"
#include "simulation/NeutronStarSystem.h"
#include "simulation/SunControl.h"
#include "simulation/CircleOrbit.h"
#include "simulation/GasPlanetControl.h"
#include "simulation/OrbitControl.h"
#include "simulation/PlanetBuilder.h"
#include "simulation/PlanetSystem.h"
#include "simulation/RingControl.h"
#include "simulation/RockPlanetControl.h"
#include "simulation/SolarSlots.h"
#include "simulation/SolarSystem.h"
#include "simulation/SubPlanetSystem.h"

using GameDefine::PlanetType;

namespace {

class BodyFactory : public LiveSystemTest {};

TEST_F(BodyFactory, CreatePlanetAddsAttachmentsWithoutDuplicatingRecords) {
  auto d = PlanetBuilder::CreateGasPlanetDetail(1.2f);
  d->subPlanet = {PlanetBuilder::CreateSubPlanetDetail(), PlanetBuilder::CreateSubPlanetDetail()};
  d->rings = {PlanetBuilder::CreateRingDetail()};
  PlanetSystem* p = creator().CreatePlanet(d);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->subPlanets.size(), 2u);
  EXPECT_EQ(p->rings.size(), 1u);
  // The record already lists its moons and ring, so attaching them must not append them again. If
  // it did, these lists would grow to 4 and 2, and each save and load would add more.
  EXPECT_EQ(d->subPlanet.size(), 2u);
  EXPECT_EQ(d->rings.size(), 1u);
  // Pointer equality: the moon works on the very record in the list, so a change made through
  // either is seen by both.
  EXPECT_EQ(p->subPlanets[0]->detail, d->subPlanet[0]);
  EXPECT_EQ(p->detail(), d);
  EXPECT_TRUE(p->body && p->field) << "the body template has both volumes";
}

TEST_F(BodyFactory, AppearanceComesFromTheRecord) {
  auto gas = PlanetBuilder::CreateGasPlanetDetail(1.7f);
  gas->textureNumber = 2;
  PlanetSystem* g = creator().CreatePlanet(gas);
  auto* gc = g->node()->GetComponent<GasPlanetControl>();
  auto* gm = gc->image->GetComponent<engine::gfx::MeshRenderer>()->material().get();
  EXPECT_EQ(gm->GetTexture("_MainTex"), creator().gasPlanetTexture[2]);
  EXPECT_EQ(gm->GetColor("_Color"), gas->mainColor.color());
  EXPECT_EQ(gm->GetColor("_GroundColor"), gas->groundColor.color());
  EXPECT_FLOAT_EQ(gm->GetFloat("_Brightness"), gas->brightness);
  EXPECT_FLOAT_EQ(gm->GetFloat("_EmissionLevel"), gas->emissionLevel);
  EXPECT_FLOAT_EQ(gc->image->LocalScale().x, 1.7f);
  // The tilt goes on the image's parent, which leaves the image's own rotation free of it.
  EXPECT_EQ(gc->image->parent()->LocalEulerAngles(), gas->axis.angle());

  auto rock = PlanetBuilder::CreateRockPlanetDetail(0.8f);
  rock->aplhaMaskNumber = 1;
  rock->textureNumber = 3;
  PlanetSystem* r = creator().CreatePlanet(rock);
  auto* rc = r->node()->GetComponent<RockPlanetControl>();
  auto* rm = rc->image->GetComponent<engine::gfx::MeshRenderer>()->material().get();
  EXPECT_EQ(rm->GetTexture("_TopMask"), creator().rockAlphaMaskTexture[1]);
  EXPECT_EQ(rm->GetTexture("_MainTex"), creator().rockPlanetTexture[3]);
  EXPECT_FLOAT_EQ(rm->GetFloat("_MainSize"), rock->mainBodysize);
  EXPECT_EQ(rm->GetColor("_EmissionDeep"), rock->emissionDeepColor.color());
  // Each body has its own material: changing one leaves the other as it was.
  EXPECT_NE(gm, rm);

  RingControl* ring = creator().CreateRing();
  // Highlighting overwrites _MainColorScale with a fixed 0.5. Switching it off reads the value
  // back from the ring's record, so the record must stay unchanged in between.
  ring->HighLight(true);
  auto* ringMat = ring->node()->GetComponent<engine::gfx::MeshRenderer>()->material().get();
  EXPECT_FLOAT_EQ(ringMat->GetFloat("_MainColorScale"), 0.5f);
  ring->HighLight(false);
  EXPECT_FLOAT_EQ(ringMat->GetFloat("_MainColorScale"), ring->detail->mainColorScale);
  EXPECT_EQ(ringMat->GetColor("_GroundColor"), ring->detail->groundColor.color());
}

TEST_F(BodyFactory, DamagedRecordsAreSkippedAndTheRestLoads) {
  auto record = LoadFixture("solar-system.bytes");
  ASSERT_TRUE(record);
  // A record of the wrong class for its type and one of an unknown type.
  auto wrong = std::make_shared<GameDefine::GasPlanetDetail>();
  // The type says rock while the object is a GasPlanetDetail, so choosing by type alone would
  // treat it as a class it is not.
  wrong->type = PlanetType::rock;
  auto unknown = std::make_shared<GameDefine::GasPlanetDetail>();
  unknown->type = static_cast<PlanetType>(42);
  record->mainOrbit->planets.push_back(wrong);
  record->mainOrbit->planets.push_back(unknown);
  engine::LogCapture log;
  SolarSystem* solar = SolarSlots::LoadSolarSystem(record);
  ASSERT_TRUE(solar);
  // The expected count leaves out the two records just appended: each is passed over without
  // stopping the load, and the other orbits are still built.
  EXPECT_EQ(solar->mainOrbit->NumberOfPlanet(), 2);
  EXPECT_EQ(solar->orbits.size(), record->otherOrbits.size());
  // Asked for directly, a mismatched record gives null instead of a half-built body, so callers
  // have to check the result.
  EXPECT_EQ(creator().CreatePlanet(wrong), nullptr);

  // A file of wild values (negative, huge and not-a-number sizes) builds, shows its lines and runs.
  SolarSystem* wild = SolarSlots::LoadSolarSystem(LoadFixture("random-solar-1.bytes"));
  ASSERT_TRUE(wild);
  engine::Broadcast(wild->node(), "ShowOrbitLine", true);
  Frames(10);
  for (OrbitControl* o : wild->orbits) {
    const int n = o->subOrbit->orbitLine->positionCount();
    // Whatever the radius, a line has either no points at all or between 30 and 360, which bounds
    // the work a wild record can cause.
    EXPECT_TRUE(n == 0 || (n >= 30 && n <= 360)) << n;
  }
  EXPECT_EQ(Creator::GetPlanetName(9), Creator::GetPlanetName(-1)) << "both answer \"Unknown\"";
  EXPECT_EQ(Creator::GetPlanetName(2), "Gas Planet");
}

TEST_F(BodyFactory, OrbitWithoutRecordUsesTheTemplateDefault) {
  OrbitControl* o = creator().CreateOrbit();
  ASSERT_TRUE(o && o->parameter && o->parameter->subOrbit);
  // The orbit's circle uses the sub-record inside its own parameter, not a separate default.
  EXPECT_EQ(o->subOrbit->detail, o->parameter->subOrbit);
  EXPECT_TRUE(o->parameter->direction == GameDefine::Direction::CLOCK_WISE ||
              o->parameter->direction == GameDefine::Direction::ANTI_CLOCK_WISE);
  OrbitControl* other = creator().CreateOrbit();
  EXPECT_NE(o->parameter, other->parameter) << "each orbit gets its own default record";
}

TEST_F(BodyFactory, RandomRecordsStayInTheirRanges) {
  for (int i = 0; i < 500; ++i) {
    auto ring = PlanetBuilder::CreateRingDetail();
    // The tilt is drawn from [-90, 90) with the band from -14 to 29 cut out: -20 and 35 pass, 0
    // and 29 do not.
    EXPECT_FALSE(ring->axis.x >= -14 && ring->axis.x <= 29) << ring->axis.x;
    EXPECT_GE(ring->axis.x, -90);
    EXPECT_LT(ring->axis.x, 90);
    auto sub = PlanetBuilder::CreateSubPlanetDetail();
    EXPECT_GE(sub->radius, 0.1f);
    EXPECT_LE(sub->radius, 0.3f);
    // The speed may have either sign, but its size is at least 0.05, so no moon stands still.
    EXPECT_GE(std::abs(sub->orbitRotateSpeed), 0.05f);
    auto beam = PlanetBuilder::RandomBeamColor();
    EXPECT_FLOAT_EQ(beam.a, 0.3f);
    auto rock = PlanetBuilder::CreateRockPlanetDetail(1);
    EXPECT_GE(rock->aplhaMaskNumber, 0);
    EXPECT_LT(rock->aplhaMaskNumber, 3);
    // The lower bound depends on the mask drawn: 0.6 for mask 0, 0.8 for masks 1 and 2.
    EXPECT_GE(rock->mainBodysize, rock->aplhaMaskNumber == 0 ? 0.6f : 0.8f);
    auto sun = PlanetBuilder::CreateSunDetail(2);
    // Without a chosen colour, the record holds a palette row from 0 to 34.
    EXPECT_GE(sun->color, 0);
    EXPECT_LT(sun->color, 35);
  }
  auto hole = PlanetBuilder::CreateBlackHoleDetail(0.45f);
  // Same rule as for the hand-made records: 0.45 / 0.3 = 1.5.
  EXPECT_FLOAT_EQ(hole->imageSize, 1.5f);
}

TEST_F(BodyFactory, ExplosionAmounts) {
  struct Case {
    std::uint64_t mass;
    int count;
    std::uint64_t total;
  };
  // The total is half the mass up to a ceiling: 40000 gives 20000 and 1000 gives 500, but 500000
  // gives 100000 rather than 250000. The count is 20 for both smaller masses, even though their
  // totals differ, and rises to 185 for the largest.
  const Case cases[] = {{40000, 20, 20000}, {500000, 185, 100000}, {1000, 20, 500}};
  for (const Case& c : cases) {
    const auto [count, total] = Creator::ExplosionAmount(c.mass);
    EXPECT_EQ(count, c.count) << c.mass;
    EXPECT_EQ(total, c.total) << c.mass;
  }
}

TEST_F(BodyFactory, AsteroidZoneOfZeroAsteroidsMakesOne) {
  creator().ConfigAsteroidZoneDetail({1, 2, 3}, 2.0f, {1, 0, 0});
  EXPECT_FALSE(creator().isNoDirection);
  const auto before = world.FindAll<AsteroidBody>().size();
  // A count of 0 with a total mass of 100 still yields one asteroid, whose mass falls in [50, 70).
  creator().CreateAsteroidZoneItem(0, 100, 3, true);
  auto all = world.FindAll<AsteroidBody>();
  ASSERT_EQ(all.size(), before + 1);
  // Takes the last one found as the new asteroid, which relies on FindAll listing the newest last.
  AsteroidBody* a = all.back();
  EXPECT_GE(a->mass, 50u);
  EXPECT_LT(a->mass, 70u);
  const glm::vec3 p = a->node()->Position();
  // Each coordinate lies within 3 of the configured centre (1, 2, 3), so x runs from -2 to 4.
  EXPECT_LE(std::abs(p.x - 1), 3.0f);
  EXPECT_LE(std::abs(p.y - 2), 3.0f);
  EXPECT_LE(std::abs(p.z - 3), 3.0f);

  // A zero direction vector is what marks the zone as having no direction. In that state
  // RamdomAreaPosition ignores the range of 5 and returns the centre.
  creator().ConfigAsteroidZoneDetail({0, 0, 0}, 3.0f, {0, 0, 0});
  EXPECT_TRUE(creator().isNoDirection);
  EXPECT_EQ(creator().RamdomAreaPosition(5), glm::vec3(0.0f)) << "an explosion starts at its centre";
}

}  // namespace

namespace {

class BodyKinds : public LiveSystemTest {};

// Every kind gets its record handed to its own controllers.
TEST_F(BodyKinds, EachKindIsConfiguredFromItsRecord) {
  auto seed = PlanetBuilder::CreateInitialPlanetDetail();
  seed->targetMass = 18000;
  PlanetSystem* s = creator().CreatePlanet(seed);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->node()->GetComponent<InitialPlanetControl>()->detail, seed);
  auto sun = PlanetBuilder::CreateSunDetail(1.5f, 7);
  PlanetSystem* star = creator().CreatePlanet(sun);
  EXPECT_EQ(star->node()->GetComponent<SunControl>()->detail, sun);
  // CreatePlanet changes the record here: row 7 went in, and -1 marks that the row has been used
  // up. A record that has been built once therefore no longer tells which row it came from.
  EXPECT_EQ(sun->color, -1) << "the palette row became the star's own colours";
  auto neutron = PlanetBuilder::CreateNeutronDetail(0.2f);
  PlanetSystem* n = creator().CreatePlanet(neutron);
  EXPECT_EQ(n->node()->GetComponent<NeutronStarControl>()->detail, neutron);
  // Neutron stars and black holes have two components each, a control and a system, and both must
  // hold the same record.
  EXPECT_EQ(n->node()->GetComponent<NeutronStarSystem>()->detail, neutron);
  auto hole = PlanetBuilder::CreateBlackHoleDetail(0.3f);
  PlanetSystem* h = creator().CreatePlanet(hole);
  EXPECT_EQ(h->node()->GetComponent<BlackHoleControl>()->detail, hole);
  EXPECT_EQ(h->node()->GetComponent<BlackHoleSystem>()->detail, hole);
  for (PlanetSystem* p : {s, star, n, h}) {
    EXPECT_TRUE(p->body) << static_cast<int>(p->type());
    EXPECT_TRUE(p->field) << static_cast<int>(p->type());
  }
}

}  // namespace
