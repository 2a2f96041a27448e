#include "simulation/BlackHoleControl.h"

#include "engine/Time.h"

void BlackHoleControl::Awake() { OnMessage("PlanetUpgrade", &BlackHoleControl::PlanetUpgrade); }

void BlackHoleControl::Config(std::shared_ptr<GameDefine::BlackHoleDetail> d, engine::Node* camPosition) {
  detail = std::move(d);
  if (detail && image) image->SetLocalScale(glm::vec3(detail->radius / 0.3f));
  cam = camPosition;
}

void BlackHoleControl::PlanetUpgrade(float radius) {
  if (image) image->SetLocalScale(glm::vec3(radius / 0.3f));
}

void BlackHoleControl::Update() {
  if (engine::Node* c = cam.get(); c && image) {
    // The camera's turn, taken in world space so that a body on a tilted orbit still faces it.
    image->SetRotation(c->Rotation());
  }
  if (rotateImage) rotateImage->Rotate(glm::vec3(0, 0, -1), kDiscTurn * engine::Time::deltaTime, engine::Space::Self);
}
