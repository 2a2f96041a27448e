// Orbit ellipses, the orbit record's derived lengths and speed operations, angle functions.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>

#include "model/DegreeAngle.h"
#include "model/Ellipse.h"
#include "model/OrbitParamenter.h"

namespace {

using GameDefine::OrbitParamenter;

TEST(Ellipse, FocusOffsetLiesOnTheLongerAxis) {
  struct Case { float x, z; glm::vec3 offset; } cases[] = {
      {5, 3, {4, 0, 0}}, {3, 5, {0, 0, 4}}, {2, 2, {0, 0, 0}}};
  for (const auto& c : cases) {
    Ellipse e;
    e.ConfigEllipse(c.x, c.z);
    EXPECT_EQ(e.offset, c.offset) << c.x << "," << c.z;
  }
}

TEST(Ellipse, PointsAreRelativeToTheFocus) {
  Ellipse e;
  e.ConfigEllipse(glm::vec3(5, 99, 3));  // y is ignored
  const glm::vec3 peri = e.Point(0), apo = e.Point(180);
  EXPECT_NEAR(peri.x, 1.0f, 1e-5);   // a - c on the +x side
  EXPECT_NEAR(glm::length(apo), 9.0f, 1e-4);  // a + c
  EXPECT_NEAR(e.GetVirtualPoint(90).z, 3.0f, 1e-5);
  e.Point(-30);
  EXPECT_FLOAT_EQ(e.currentAngle, 330.0f);
  e.GetVirtualPoint(725);
  EXPECT_FLOAT_EQ(e.currentAngle, 5.0f);
}

TEST(Ellipse, LengthBySummedChords) {
  Ellipse e;
  e.ConfigEllipse(10, 10);
  EXPECT_NEAR(e.Length(), 2 * M_PI * 10, 0.002);
  EXPECT_EQ(e.Length(1), 0.0f);
  e.ConfigEllipse(4, 3);
  EXPECT_NEAR(e.Length(4), 20.0f, 0.001);  // the rhombus through the four vertices
  const float l = e.Length();
  EXPECT_EQ(std::nearbyint(l * 1000) / 1000, l);  // three decimals
  EXPECT_NEAR(l, 22.103f, 0.002);  // perimeter of the 4 x 3 ellipse
}

OrbitParamenter Orbit(int radius, int distortion) {
  OrbitParamenter o;
  o.solarCenterRadius = 2;
  o.orbitPlanetRadius = 1;
  o.radius = radius;
  o.distortion = distortion;
  return o;
}

TEST(OrbitParamenter, DerivedLengthsWithTheFlatteningClamped) {
  struct Case { int distortion; float b; } cases[] = {
      {0, 10}, {-20, 10}, {100, std::sqrt(51.0f)}, {150, std::sqrt(51.0f)}, {50, std::sqrt(6.5f * 20 - 6.5f * 6.5f)}};
  for (const auto& c : cases) {
    const OrbitParamenter o = Orbit(7, c.distortion);
    EXPECT_FLOAT_EQ(o.basicRadius(), 3);
    EXPECT_FLOAT_EQ(o.longDistance(), 10);
    EXPECT_NEAR(o.shortDistance(), c.b, 1e-5) << c.distortion;
    EXPECT_EQ(o.ellipse(), glm::vec3(10, 0, o.shortDistance()));
  }
}

TEST(OrbitParamenter, ANewRecordHasNoRingAndNoDirection) {
  const OrbitParamenter o;
  EXPECT_FALSE(o.subOrbit);
  EXPECT_EQ(static_cast<int>(o.direction), 0);
  EXPECT_EQ(o.speed, 0);
  EXPECT_FALSE(o._isComplexSpeed);
}

TEST(OrbitParamenter, SpeedIsCappedAtOnePerimeterPerSecond) {
  OrbitParamenter o;
  o.orbitLength = 1.5f;
  o.speed = 2000;
  o.AdjustSpeed();
  EXPECT_EQ(o.speed, 1500);
  o.speed = 900;
  o.AdjustSpeed();
  EXPECT_EQ(o.speed, 900);
}

TEST(OrbitParamenter, RevolutionTimes) {
  OrbitParamenter o = Orbit(7, 0);
  Ellipse e;
  e.ConfigEllipse(o);
  o.orbitLength = e.Length();
  o.speed = 0;
  o.CalculateSimpleRevolution();
  o.CalculateComplexRevolution(e);
  EXPECT_EQ(o.simpleRevolution, 0);  // a still orbit
  EXPECT_EQ(o.complexRevolution, 0);

  o.speed = 5000;
  o.CalculateSimpleRevolution();
  EXPECT_NEAR(o.simpleRevolution, o.orbitLength / 5, 1e-4);
  o.CalculateComplexRevolution(e);
  // On a circle the variable speed equals the constant one.
  EXPECT_NEAR(o.complexRevolution, o.simpleRevolution, 2 * 0.0334);
  o._isComplexSpeed = true;
  EXPECT_FALSE(o.isComplexSpeed());  // no flattening, no variable speed
  EXPECT_EQ(o.revolution(), o.simpleRevolution);

  // A flattened orbit is slower far from the centre, so a variable-speed turn takes longer.
  OrbitParamenter f = Orbit(7, 80);
  Ellipse fe;
  fe.ConfigEllipse(f);
  f.orbitLength = fe.Length();
  f.speed = 5000;
  f.CalculateSimpleRevolution();
  f.CalculateComplexRevolution(fe);
  f.isComplexSpeed(true);
  EXPECT_TRUE(f.isComplexSpeed());
  EXPECT_GT(f.complexRevolution, f.simpleRevolution);
  EXPECT_EQ(f.revolution(), f.complexRevolution);
}

// The variable-speed revolution is a count of 1/30 s steps: the figures below were taken from
// the plain stepping loop (a point of the ellipse asked for each step) and must not move by a
// single step, however the loop is made faster. Long outer orbits take tens of thousands.
TEST(OrbitParamenter, ComplexRevolutionStepCountsStayExact) {
  struct Case {
    int radius, distortion, speed;
    float centre, ring, simple, complex, endAngle;
  } cases[] = {
      {7, 0, 5000, 2, 0.5f, 11.9377995f, 11.9666672f, 0.866607666f},
      {7, 80, 5000, 2, 0.5f, 10.8212004f, 16.0333347f, 0.310089111f},
      {4, 10, 1200, 2.5f, 0.6f, 37.1458359f, 38.4333344f, 0.0254821777f},
      {121, 35, 1560, 2.5f, 0.6f, 484.94873f, 600.93335f, 0.00573730469f},
      {241, 30, 1200, 2.5f, 0.6f, 1249.59509f, 1502.9668f, 0.00308227539f},
      {60, 100, 900, 3, 1, 319.031097f, 684.500061f, 0.00112915039f},
      {30, 50, 20000, 1, 0.3f, 9.24160004f, 12.6000004f, 0.0751647949f},
      {500, 90, 1500, 4, 1.2f, 1593.62f, 3180.7002f, 0.00387573242f},
      {13, 65, 3001, 2, 0.8f, 30.5701427f, 43.4333344f, 0.366424561f},
  };
  for (const auto& c : cases) {
    OrbitParamenter o;
    o.radius = c.radius;
    o.distortion = c.distortion;
    o.speed = c.speed;
    o.solarCenterRadius = c.centre;
    o.orbitPlanetRadius = c.ring;
    Ellipse e;
    e.ConfigEllipse(o);
    o.orbitLength = e.Length(0);
    o.AdjustSpeed();
    o.CalculateSimpleRevolution();
    o.CalculateComplexRevolution(e);
    EXPECT_EQ(o.simpleRevolution, c.simple) << c.radius << "/" << c.distortion;
    EXPECT_EQ(o.complexRevolution, c.complex) << c.radius << "/" << c.distortion;
    // The ellipse is left at the last angle the loop asked for, as before.
    EXPECT_EQ(e.currentAngle, c.endAngle) << c.radius << "/" << c.distortion;
  }
}

// The stepping rule as it reads, one point of the ellipse asked for at a time.
struct PlainRevolution {
  float revolution = 0;
  float endAngle = 0;
};
PlainRevolution SteppedPlainly(const OrbitParamenter& o, Ellipse e) {
  if (o.speed <= 0) return {0, e.currentAngle};
  const float d0 = glm::distance(e.offset, e.GetVirtualPoint(0));
  const float step = 360.0f / o.simpleRevolution * 0.033333335f;
  const float k = static_cast<float>(o.speed) / 1000.0f * 0.033333335f * 0.2f;
  glm::vec3 prev = e.GetVirtualPoint(0);
  float angle = 0;
  int steps = 1;
  for (;;) {
    const float r = glm::distance(e.offset, prev);
    const glm::vec3 next = e.GetVirtualPoint(angle + step);
    const float travel = k * (3.0f * d0 / r + 2.0f);
    angle = angle + step * travel / glm::distance(prev, next);
    if (angle >= 360.0f) break;
    prev = e.GetVirtualPoint(angle);
    ++steps;
  }
  return {static_cast<float>(steps) * 0.033333335f, e.currentAngle};
}

// Shapes from round to touching the central ring, small to long outer orbits, slow to fast:
// alone and stepped together, each gives the plain rule's count and end angle.
TEST(OrbitParamenter, ComplexRevolutionIsThePlainSteppingRuleForEveryShapeAndSpeed) {
  std::vector<OrbitParamenter> records;
  std::vector<Ellipse> ellipses;
  std::vector<std::string> names;
  for (int radius : {4, 30, 121, 241, 500})
    for (int distortion : {0, 25, 60, 100})
      for (int speed : {900, 1600, 5000}) {
        OrbitParamenter o;
        o.radius = radius;
        o.distortion = distortion;
        o.speed = speed;
        o.solarCenterRadius = 2.5f;
        o.orbitPlanetRadius = 0.6f;
        Ellipse e;
        e.ConfigEllipse(o);
        o.orbitLength = e.Length(0);
        o.AdjustSpeed();
        o.CalculateSimpleRevolution();
        records.push_back(o);
        ellipses.push_back(e);
        names.push_back(std::to_string(radius) + "/" + std::to_string(distortion) + "/" + std::to_string(speed));
      }
  std::vector<OrbitParamenter> together = records;
  std::vector<Ellipse> togetherE = ellipses;
  std::size_t handed = 0;
  GameDefine::CalculateComplexRevolutions([&](GameDefine::RevolutionJob& job, bool) {
    if (handed == together.size()) return GameDefine::RevolutionSource::End;
    job = {&together[handed], &togetherE[handed]};
    ++handed;
    return GameDefine::RevolutionSource::Job;
  });
  for (std::size_t i = 0; i < records.size(); ++i) {
    const PlainRevolution plain = SteppedPlainly(records[i], ellipses[i]);
    OrbitParamenter& o = records[i];
    Ellipse& e = ellipses[i];
    o.CalculateComplexRevolution(e);
    EXPECT_EQ(o.complexRevolution, plain.revolution) << names[i];
    EXPECT_EQ(e.currentAngle, plain.endAngle) << names[i];
    EXPECT_EQ(together[i].complexRevolution, plain.revolution) << names[i] << " together";
    EXPECT_EQ(togetherE[i].currentAngle, plain.endAngle) << names[i] << " together";
  }
}

// Several revolutions stepped in turn give each one's own figures: more jobs than are stepped at
// once, still and degenerate ones among them, and a source that at times has nothing to hand out.
TEST(OrbitParamenter, RevolutionsSteppedTogetherAreThoseOfEachAlone) {
  struct Case { int radius, distortion, speed; float centre, ring; } cases[] = {
      {7, 80, 5000, 2, 0.5f}, {0, 0, 100, 0, 0}, {121, 35, 1560, 2.5f, 0.6f}, {4, 10, 0, 2.5f, 0.6f},
      {13, 65, 3001, 2, 0.8f}, {60, 100, 900, 3, 1}, {30, 50, 20000, 1, 0.3f}, {241, 30, 1200, 2.5f, 0.6f},
      {7, 0, 5000, 2, 0.5f}};
  constexpr std::size_t n = std::size(cases);
  OrbitParamenter alone[n], together[n];
  Ellipse aloneE[n], togetherE[n];
  for (std::size_t i = 0; i < n; ++i) {
    OrbitParamenter& o = alone[i];
    o.radius = cases[i].radius;
    o.distortion = cases[i].distortion;
    o.speed = cases[i].speed;
    o.solarCenterRadius = cases[i].centre;
    o.orbitPlanetRadius = cases[i].ring;
    aloneE[i].ConfigEllipse(o);
    aloneE[i].currentAngle = 123;  // a still orbit leaves it alone
    o.orbitLength = aloneE[i].Length(0);
    o.AdjustSpeed();
    o.CalculateSimpleRevolution();
    o.complexRevolution = -1;
    together[i] = o;
    togetherE[i] = aloneE[i];
    o.CalculateComplexRevolution(aloneE[i]);
  }
  // One more, long, is dropped once the others are under way: its record stays as it was.
  OrbitParamenter dropped = alone[7];
  dropped.complexRevolution = -1;
  Ellipse droppedE = aloneE[7];
  droppedE.currentAngle = 123;
  std::atomic<bool> cancel{false};
  std::size_t handed = 0;
  int asked = 0;
  std::vector<std::pair<void*, bool>> heard;
  GameDefine::CalculateComplexRevolutions(
      [&](GameDefine::RevolutionJob& job, bool wait) {
        if (!wait && ++asked % 2) return GameDefine::RevolutionSource::None;
        if (handed == n + 1) return GameDefine::RevolutionSource::End;
        if (handed == 0) {
          job = {&dropped, &droppedE, &cancel, &dropped};
        } else {
          job = {&together[handed - 1], &togetherE[handed - 1], nullptr, &together[handed - 1]};
        }
        ++handed;
        if (handed == 3) cancel = true;
        return GameDefine::RevolutionSource::Job;
      },
      [&](const GameDefine::RevolutionJob& job, bool finished) { heard.emplace_back(job.tag, finished); });
  EXPECT_EQ(handed, n + 1);
  for (std::size_t i = 0; i < n; ++i) {
    EXPECT_EQ(together[i].complexRevolution, alone[i].complexRevolution) << cases[i].radius;
    EXPECT_EQ(togetherE[i].currentAngle, aloneE[i].currentAngle) << cases[i].radius;
  }
  EXPECT_EQ(dropped.complexRevolution, -1);
  EXPECT_EQ(droppedE.currentAngle, 123);
  // Each job is heard of once, the dropped one as not finished.
  ASSERT_EQ(heard.size(), n + 1);
  for (const auto& [tag, finished] : heard) EXPECT_EQ(finished, tag != &dropped);
  std::sort(heard.begin(), heard.end());
  EXPECT_EQ(std::adjacent_find(heard.begin(), heard.end()), heard.end());
}

// Records read from a file may hold any numbers; the revolution loop ends on them.
TEST(OrbitParamenter, DegenerateRecordsDoNotHang) {
  OrbitParamenter o;  // every length zero: a point ellipse
  o.speed = 100;
  Ellipse e;
  e.ConfigEllipse(o);
  o.CalculateSimpleRevolution();
  o.CalculateComplexRevolution(e);
  EXPECT_EQ(o.complexRevolution, 0);
}

TEST(DegreeAngle, Functions) {
  EXPECT_FLOAT_EQ(DegreeAngle::normalize(-30), 330);
  EXPECT_FLOAT_EQ(DegreeAngle::normalize(725), 5);
  EXPECT_FLOAT_EQ(DegreeAngle::normalize(360), 0);
  const float tiny = DegreeAngle::normalize(-1e-6f);
  EXPECT_TRUE(tiny >= 0 && tiny < 360) << tiny;
  EXPECT_EQ(DegreeAngle::normalize(glm::vec3(-90, 370, 0)), glm::vec3(270, 10, 0));

  struct Diff { float a, b, d; } diffs[] = {{10, 350, 20}, {350, 10, 20}, {0, 180, 180}, {90, 90, 0}, {-170, 170, 20}};
  for (const auto& c : diffs) EXPECT_FLOAT_EQ(DegreeAngle::AngleDifferent(c.a, c.b), c.d) << c.a << " " << c.b;
  EXPECT_EQ(DegreeAngle::RotateDifferent({0, 10, 350}, {180, 350, 10}), glm::vec3(180, 20, 20));

  EXPECT_EQ(DegreeAngle::DirectionOf(350, 10), 1);
  EXPECT_EQ(DegreeAngle::DirectionOf(10, 350), -1);
  EXPECT_EQ(DegreeAngle::DirectionOf(90, 90), 0);
  EXPECT_EQ(DegreeAngle::DirectionOf(10, 20), 1);
  EXPECT_EQ(DegreeAngle::DirectionOf(20, 10), -1);

  const glm::vec3 l = DegreeAngle::limited({12.344f, 0, -7.006f});
  EXPECT_FLOAT_EQ(l.x, 12.34f);
  EXPECT_FLOAT_EQ(l.y, 0);
  EXPECT_FLOAT_EQ(l.z, -7.01f);
}

}  // namespace
