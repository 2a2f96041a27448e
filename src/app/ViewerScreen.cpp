/*
 * Shows the solar system of a save file under a free camera. PrepareSaveViewer reads and decodes
 * the file, parks the record in a static holder and registers the screen; BuildSaveViewer later
 * takes the record from there, since a screen builder is handed only the world. ViewerCamera then
 * keeps yaw, pitch and distance, and derives the camera's position from them each frame, taking
 * the star field along. A missing solar system is tolerated: the view then centres on the origin.
 */
#include "app/ViewerScreen.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include <glm/trigonometric.hpp>

#include "engine/Node.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/MeshFactory.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/gfx/TextureLibrary.h"
#include "engine/input/CurrentInput.h"
#include "engine/input/Input.h"
#include "engine/os/FileIo.h"
#include "model/AnyRecord.h"
#include "model/NrbfError.h"
#include "model/RecordReader.h"
#include "model/SolarParameter.h"
#include "simulation/CameraLink.h"
#include "simulation/OrbitControl.h"
#include "simulation/SimulationTemplates.h"
#include "simulation/SolarSlots.h"
#include "simulation/SolarSystem.h"

namespace {

// The holder keeps its share of the record after a build, so the screen can be built again from
// the same data.
std::shared_ptr<GameDefine::SolarParameter>& ViewerRecord() {
  static std::shared_ptr<GameDefine::SolarParameter> record;
  return record;
}

// Free camera around the system centre: drag turns, wheel and pinch zoom.
class ViewerCamera : public engine::Component {
 public:
  SolarSystem* solar = nullptr;
  engine::Node* sky = nullptr;
  float yaw = 20, pitch = 35, distance = 30, baseDistance = 30;

  void Start() override { Place(); }
  // The function stored in camRatio captures this component, so it must go when the component
  // does.
  void OnDestroy() override { CameraLink::camRatio = nullptr; }

  void Update() override {
    if (engine::input::Input* in = engine::input::CurrentInput()) {
      // Exactly one finger turns the view; with two, the movement belongs to the pinch.
      const bool dragging = !in->Fingers().empty() && in->Fingers().size() < 2;
      if (dragging) {
        const glm::vec2 d = in->MeanDelta();
        yaw += d.x * 0.3f;
        // Stops short of 90 degrees, where the line of sight would be vertical and LookAt would
        // have no clear sideways direction.
        pitch = std::clamp(pitch - d.y * 0.3f, -89.0f, 89.0f);
      }
      const float pinch = in->PinchScale();
      // Spreading the fingers to a scale of 2 halves the distance. The test above 0 also keeps the
      // division valid.
      if (pinch > 0 && pinch != 1.0f) distance /= pinch;
      const float wheel = in->Wheel().y;
      // A wheel value of 12 gives a factor of 0.9 and -12 gives 1.1. The floor of 0.1 keeps a
      // large value from making the distance zero or negative.
      if (wheel != 0) distance *= std::max(0.1f, 1.0f - wheel / 120.0f);
      // For a base distance of 34 the camera stays between 2.72 and 272.
      distance = std::clamp(distance, std::max(2.0f, baseDistance * 0.08f), baseDistance * 8.0f);
    }
    Place();
  }

  // Yaw and pitch of 0 put the camera on the -z side of the centre. The sky moves to the camera
  // afterwards, so its sphere stays centred on the viewer and never seems to come closer.
  void Place() {
    const glm::vec3 centre = solar ? solar->node()->Position() : glm::vec3(0.0f);
    const float p = glm::radians(pitch), y = glm::radians(yaw);
    const glm::vec3 offset{std::cos(p) * std::sin(y), std::sin(p), -std::cos(p) * std::cos(y)};
    node()->SetPosition(centre + offset * distance);
    node()->LookAt(centre);
    if (sky) sky->SetPosition(node()->Position());
    if (solar) solar->UpdateLineSize();
  }
};

// The extent to frame: the system's radius, leaving out orbits of a damaged file that lie out of
// any sensible reach.
float FrameRadius(const SolarSystem* solar) {
  constexpr float kReach = 2000.0f;
  if (!solar) return 10.0f;
  float r = solar->Radius();
  if (!std::isfinite(r) || r > kReach) {
    // The system's own radius is unusable, so it is rebuilt from the parts within reach: a centre
    // of 2 with orbits of 12, 5000 and NaN gives 12. If nothing qualifies, the minimum of 3 below
    // applies.
    r = std::isfinite(solar->CenterRadius()) && solar->CenterRadius() <= kReach ? solar->CenterRadius() : 0.0f;
    for (const OrbitControl* o : solar->orbits)
      if (const float x = o->OrbitRadius(); std::isfinite(x) && x <= kReach) r = std::max(r, x);
  }
  return std::max(r, 3.0f);
}

}  // namespace

void SetSaveViewerRecord(std::shared_ptr<GameDefine::SolarParameter> record) { ViewerRecord() = std::move(record); }

int PrepareSaveViewer(const std::string& file) {
  // Regular files up to the save bound only: /dev/zero, a pipe or a directory is refused at once.
  const engine::FileRead read = engine::ReadFile(file, engine::kMaxSaveFileBytes);
  if (!read.ok()) {
    std::fprintf(stderr, "korvale view: %s\n", engine::DescribeFailure(file, read).c_str());
    return 1;
  }
  const std::vector<std::uint8_t> bytes(read.data.begin(), read.data.end());
  AnyRecord root;
  try {
    root = RecordReader::Read(bytes);
  } catch (const NrbfError& e) {
    std::fprintf(stderr, "korvale view: %s is not a readable save file: %s\n", file.c_str(), e.what());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "korvale view: %s is not a readable save file: %s\n", file.c_str(), e.what());
    return 1;
  }
  auto record = root.As<GameDefine::SolarParameter>();
  if (!record) {
    const std::string_view cls = AnyRecord::ClassName(root.cls);
    std::fprintf(stderr, "korvale view: %s holds %.*s, not a SolarParameter\n", file.c_str(),
                 static_cast<int>(cls.size()), cls.empty() ? "an empty record" : cls.data());
    return 1;
  }
  SetSaveViewerRecord(std::move(record));
  RegisterSaveViewerScreen();
  return 0;
}

void RegisterSaveViewerScreen() { engine::World::RegisterScreen("SaveViewer", BuildSaveViewer); }

void BuildSaveViewer(engine::World& world) {
  namespace gfx = engine::gfx;
  engine::Node* root = world.CreateNode("SaveViewer");
  SimulationTemplates::BuildFactories(root);
  SolarSystem* solar = SolarSlots::LoadSolarSystem(ViewerRecord());
  if (solar) engine::Broadcast(solar->node(), "ShowOrbitLine", true);

  engine::Node* camNode = root->AddChild("ViewerCamera");
  auto* cam = camNode->AddComponent<gfx::Camera>();
  cam->fieldOfView = 60;
  cam->backgroundColor = engine::Color(0.01f, 0.012f, 0.03f, 1);

  // A star field on a large sphere around the camera.
  engine::Node* sky = root->AddChild("StarField");
  auto skyMat = gfx::Material::Create("Unlit");
  skyMat->SetTexture("_MainTex", gfx::TextureLibrary::Get().starField());
  skyMat->SetTextureScale("_MainTex", {4, 2});
  skyMat->SetColor("_Color", engine::Color(0.55f, 0.55f, 0.65f, 1));
  // Drawn first and without writing depth, the sphere cannot hide the bodies in front of it.
  skyMat->renderQueue = gfx::RenderQueue::kBackground;
  skyMat->depthWrite = false;
  sky->AddComponent<gfx::MeshRenderer>(gfx::MeshFactory::Shared("Sphere"), skyMat);

  auto* viewer = camNode->AddComponent<ViewerCamera>();
  viewer->solar = solar;
  viewer->sky = sky;
  // A radius of 10 gives a starting distance of 34, a sky radius of (272 + 10) * 1.5 = 423 and a
  // far plane at 507.6, so the sky is not clipped.
  const float radius = FrameRadius(solar);
  // Portrait: the narrower horizontal view (about 36 degrees wide at a 60-degree height) decides.
  viewer->baseDistance = viewer->distance = radius * 3.0f + 4.0f;
  // The sky lies beyond the whole system from the farthest zoom.
  const float skyRadius = (viewer->baseDistance * 8.0f + radius) * 1.5f;
  sky->SetLocalScale(2.0f * skyRadius);  // the shared sphere has radius 0.5
  cam->farClipPlane = skyRadius * 1.2f;
  cam->nearClipPlane = std::max(0.1f, radius * 0.002f);
  // Lines keep their width on screen as the camera zooms.
  CameraLink::camRatio = [viewer] { return 40.0f / viewer->distance; };
  // Comes last because it uses the solar, sky and distance values set above, and refreshes the
  // line size once camRatio is in place.
  viewer->Place();
}
