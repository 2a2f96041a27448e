#pragma once
// The editor with its real central-ring and orbit menus, on systems made for each test.
#include <memory>
#include <vector>

#include "EditorFixture.h"
#include "camera/SelectMarker.h"
#include "editor/SolarMainOrbitMenu.h"
#include "editor/SolarSubOrbitMenu.h"
#include "engine/Layers.h"
#include "simulation/MoveOnOrbit.h"

class OrbitMenuTest : public EditorTest {
 protected:
  using Bodies = std::vector<std::shared_ptr<GameDefine::PlanetDetail>>;

  // A system in slot 1: a central ring turning at `ringSpeed` (with a radius already set, so the
  // loader keeps the speed) and one orbit per entry of `orbits`.
  std::shared_ptr<GameDefine::SolarParameter> PutSystem(Bodies centre, float ringSpeed,
                                                        std::vector<std::shared_ptr<GameDefine::OrbitParamenter>> orbits = {}) {
    auto p = std::make_shared<GameDefine::SolarParameter>();
    p->mainOrbit->planets = std::move(centre);
    p->mainOrbit->selfRotateSpeed = ringSpeed;
    p->mainOrbit->radius = p->mainOrbit->planets.size() > 1 ? 2.75f : 0.0f;
    p->otherOrbits = std::move(orbits);
    EXPECT_TRUE(SolarManager::SaveSolarParameter(p, 1));
    return p;
  }
  static std::shared_ptr<GameDefine::OrbitParamenter> Orbit(Bodies ring, std::int32_t speed, std::int32_t radius,
                                                           std::int32_t distortion = 0, float ringSpeed = 0) {
    auto o = std::make_shared<GameDefine::OrbitParamenter>();
    o->subOrbit = std::make_shared<GameDefine::CircleOrbitDetail>();
    o->subOrbit->planets = std::move(ring);
    o->subOrbit->selfRotateSpeed = ringSpeed;
    o->subOrbit->radius = o->subOrbit->planets.size() > 1 ? 2.0f : 0.0f;
    o->direction = GameDefine::Direction::CLOCK_WISE;
    o->speed = speed;
    o->radius = radius;
    o->distortion = distortion;
    return o;
  }

  SolarMainOrbitMenu* ringMenu() const { return world->FindFirst<SolarMainOrbitMenu>(true); }
  SolarSubOrbitMenu* orbitMenu() const { return world->FindFirst<SolarSubOrbitMenu>(true); }
  SelectMarker* marker() const { return SelectMarker::share; }
  static int Layer(const char* name) { return engine::Layers::NameToLayer(name); }
  static std::uint32_t Bit(const char* name) { return engine::Layers::Bit(Layer(name)); }
  // The body the marker sits in, or nothing.
  engine::Node* Marked() const {
    return marker() && marker()->isSelect ? marker()->node()->parent() : nullptr;
  }
  std::string Text(engine::ui::Label* l) const { return l ? l->text() : std::string("<no label>"); }
  std::string Caption(ButtonSimple* b) const { return b && b->label ? b->label->text() : std::string("<no label>"); }
  std::string Notice(MessageLabel* m) const { return m->LabelMessage->text(); }
  // Moves a bar's slider so that it stands for `value` (a player's drag ends there).
  static void Slide(ControlBar* bar, std::int32_t value) {
    const float span = static_cast<float>(bar->maxValue - bar->minValue);
    bar->slider->SetValue(span == 0 ? 1.0f : static_cast<float>(value - bar->minValue) / span);
  }
  void Press(engine::Component* widget) { Tap(ButtonOf(widget)); }

  // A stand-in body editor on the next editor screen; it keeps what it is opened on.
  void AddBodyEditor() {
    AddBuilder([this](engine::Node* overlay, SolarEditorMenuControl& f) {
      engine::Node* n = overlay->AddChild("BodyEditor");
      n->SetActive(false);
      bodyEditor = n->AddComponent<RecordingMenu>();
      bodyEditor->OnMessage("ConfigPlanetEdit",
                            [this](const engine::MessageArg& a) { engine::detail::ArgAs(a, editTarget); });
      f.planetEditMenu = bodyEditor;
    });
  }
  RecordingMenu* bodyEditor = nullptr;
  std::shared_ptr<PlanetEditTarget> editTarget;

  void OpenRing() {
    TapMenuButton(menu()->enterSolarCenterButton.get());
    Frames(1);
  }
  // Opens orbit `index` through the solar menu's chooser, and lets its opening run.
  void OpenOrbit(int index) {
    TapMenuButton(menu()->selectOrbitButton.get());
    Slide(menu()->selectOrbit->orbitSelectBar.get(), index);
    Tap(ButtonNamed(menu()->selectOrbit->node(), "enterOrbitButton"));
    Frames(4);
  }
  // The saved record of the current system, as a restart would read it.
  std::shared_ptr<GameDefine::SolarParameter> Saved() const { return SolarManager::LoadSolarParameter(1); }
};
