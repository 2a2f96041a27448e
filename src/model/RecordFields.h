/*
 * Walks the members of a record and hands each one, with its stored name, to a visitor that
 * decides what to do with it. Visit picks a branch at compile time from the record's type; planet
 * and star records then pass through Planet and Basic for the members they share. Nothing is kept
 * between calls, and a visitor that wants nested records must go into them itself. A class added
 * to KORVALE_RECORD_CLASSES also needs a branch in Visit, or code that visits the whole list stops
 * compiling.
 */
#pragma once
#include <type_traits>

#include "model/Records.h"

// The stored members of every record class, in stream order (a derived record's own members
// first, then its base's). One list drives the reader, the writer and the JSON dump:
// RecordFields::Visit(v, record) calls v(name, member) for each member.
struct RecordFields {
  // Every record class that can be an object of its own in a stream.
#define KORVALE_RECORD_CLASSES(X) \
  X(SolarParameter)               \
  X(CircleOrbitDetail)            \
  X(OrbitParamenter)              \
  X(PlanetDetail)                 \
  X(SunDetail)                    \
  X(GasPlanetDetail)              \
  X(RockPlanetDetail)             \
  X(InitialPlanetDetail)          \
  X(NeutronDetail)                \
  X(BlackHoleDetail)              \
  X(SubPlanetDetail)              \
  X(RingDetail)                   \
  X(AsteroidBeltDetail)           \
  X(GrowTime)                     \
  X(PlanetGallery)                \
  X(GrowingPlanet)                \
  X(SolarIndex)

  // R keeps its const, so a const record gives the visitor read-only members while a mutable one
  // can be filled in place. Only T drops it, for the comparisons.
  template <class V, class R>
  static void Visit(V& v, R& r) {
    using T = std::remove_const_t<R>;
    using namespace GameDefine;
    // Axis and PlanetColor have branches without being in the class list: the JSON dump writes
    // them as plain values of their owner.
    if constexpr (std::is_same_v<T, Axis>) {
      v("x", r.x); v("y", r.y); v("z", r.z);
    } else if constexpr (std::is_same_v<T, PlanetColor>) {
      v("r", r.r); v("g", r.g); v("b", r.b); v("a", r.a);
    } else if constexpr (std::is_same_v<T, GrowTime>) {
      v("isGrowing", r.isGrowing); v("startTime", r.startTime); v("stopTime", r.stopTime);
    } else if constexpr (std::is_same_v<T, SunDetail>) {
      // The match is exact, not by base: a SunDetail passed as a PlanetDetail& would take the
      // PlanetDetail branch and lose these four colours.
      v("color", r.color); v("mainColor", r.mainColor); v("subColor", r.subColor);
      v("effectColor", r.effectColor);
      Planet(v, r);
    } else if constexpr (std::is_same_v<T, GasPlanetDetail>) {
      v("textureNumber", r.textureNumber); v("mainColor", r.mainColor);
      v("groundColor", r.groundColor); v("mainColorScale", r.mainColorScale);
      v("brightness", r.brightness); v("emissionColor", r.emissionColor);
      v("emissionLevel", r.emissionLevel);
      Planet(v, r);
    } else if constexpr (std::is_same_v<T, RockPlanetDetail>) {
      // Order is particular to each class: textureNumber comes sixth here but first in
      // GasPlanetDetail, so the branches must not be made alike.
      v("aplhaMaskNumber", r.aplhaMaskNumber); v("mainBodysize", r.mainBodysize);
      v("mainColor", r.mainColor); v("groundColor", r.groundColor);
      v("mainColorShift", r.mainColorShift); v("textureNumber", r.textureNumber);
      v("emissionColor", r.emissionColor); v("emissionDeepColor", r.emissionDeepColor);
      v("emissionLevel", r.emissionLevel);
      Planet(v, r);
    } else if constexpr (std::is_same_v<T, InitialPlanetDetail>) {
      v("targetType", r.targetType); v("targetMass", r.targetMass); v("remainMass", r.remainMass);
      v("absorbedMass", r.absorbedMass); v("displayMass", r.displayMass);
      Planet(v, r);
    } else if constexpr (std::is_same_v<T, NeutronDetail>) {
      v("beamLength", r.beamLength); v("beamColor", r.beamColor);
      Planet(v, r);
    } else if constexpr (std::is_same_v<T, BlackHoleDetail>) {
      v("imageSize", r.imageSize);
      Planet(v, r);
    } else if constexpr (std::is_same_v<T, PlanetDetail>) {
      Planet(v, r);
    } else if constexpr (std::is_same_v<T, SubPlanetDetail>) {
      // Goes straight to Basic, because Planet would ask a satellite for subPlanet, rings and
      // asteroids.
      v("mainColor", r.mainColor); v("orbitRotateSpeed", r.orbitRotateSpeed);
      v("orbitRadius", r.orbitRadius); v("orbitAxis", r.orbitAxis);
      Basic(v, r);
    } else if constexpr (std::is_same_v<T, RingDetail>) {
      v("axis", r.axis); v("mainColor", r.mainColor); v("groundColor", r.groundColor);
      v("mainColorScale", r.mainColorScale); v("brightness", r.brightness);
    } else if constexpr (std::is_same_v<T, AsteroidBeltDetail>) {
      v("isSolarAsteroid", r.isSolarAsteroid); v("amount", r.amount); v("radius", r.radius);
      v("axis", r.axis); v("selfRotateSpeed", r.selfRotateSpeed);
    } else if constexpr (std::is_same_v<T, CircleOrbitDetail>) {
      v("selfRotateSpeed", r.selfRotateSpeed); v("radius", r.radius); v("axis", r.axis);
      v("planets", r.planets);
    } else if constexpr (std::is_same_v<T, OrbitParamenter>) {
      v("subOrbit", r.subOrbit); v("direction", r.direction); v("speed", r.speed);
      v("solarCenterRadius", r.solarCenterRadius); v("orbitPlanetRadius", r.orbitPlanetRadius);
      v("radius", r.radius); v("distortion", r.distortion); v("rotation", r.rotation);
      v("inclination", r.inclination); v("angle", r.angle); v("orbitLength", r.orbitLength);
      // Visits the raw flag, not isComplexSpeed(), which also wants a nonzero distortion; a flag
      // set on an undistorted orbit is thus kept.
      v("_isComplexSpeed", r._isComplexSpeed); v("simpleRevolution", r.simpleRevolution);
      v("complexRevolution", r.complexRevolution);
    } else if constexpr (std::is_same_v<T, SolarParameter>) {
      v("mainOrbit", r.mainOrbit); v("otherOrbits", r.otherOrbits); v("asteroids", r.asteroids);
    } else if constexpr (std::is_same_v<T, PlanetGallery>) {
      v("planets", r.planets);
    } else if constexpr (std::is_same_v<T, GrowingPlanet>) {
      v("roomState", r.roomState); v("detail", r.detail);
    } else if constexpr (std::is_same_v<T, SolarIndex>) {
      v("order", r.order);
    } else {
      // The condition depends on T, so it is checked only when this branch is chosen; a plain
      // false could stop the build for valid records too.
      static_assert(sizeof(T) == 0, "not a record class");
    }
  }

 private:
  // R is still the full derived type. These members come last, so a sun lists its colours, then
  // its attachments, then type and the rest.
  template <class V, class R>
  static void Basic(V& v, R& r) {
    v("type", r.type); v("radius", r.radius); v("axis", r.axis);
    v("selfRotateSpeed", r.selfRotateSpeed); v("level", r.level); v("fixedRadius", r.fixedRadius);
    v("mass", r.mass); v("HP", r.HP); v("earningMass", r.earningMass);
    v("lifeformLevel", r.lifeformLevel); v("growtime", r.growtime);
  }
  // Inside this struct the name Planet means this function, which hides the GameDefine::Planet
  // class that the using directive in Visit would otherwise offer.
  template <class V, class R>
  static void Planet(V& v, R& r) {
    v("subPlanet", r.subPlanet); v("rings", r.rings); v("asteroids", r.asteroids);
    Basic(v, r);
  }
};
