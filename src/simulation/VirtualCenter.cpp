/*
 * Rotates a node and reports where its refPoint child ends up in the world.
 */
#include "simulation/VirtualCenter.h"

#include "engine/Node.h"

void VirtualCenter::Awake() {
  if (!refPoint) refPoint = node()->Find("refPoint");
  if (!refPoint) refPoint = node()->AddChild("refPoint");
}

void VirtualCenter::Rotate(const glm::vec3& rotatePoint) { node()->SetLocalEulerAngles(rotatePoint); }

VirtualCenter* VirtualCenter::ConfigRefPoint(const glm::vec3& position) {
  refPoint->SetLocalPosition(position);
  return this;
}

glm::vec3 VirtualCenter::GetRefPosition() const { return refPoint->Position(); }

// Flattens the orbit by dropping height: world (3, 5, 7) becomes (3, 7, 0).
glm::vec3 VirtualCenter::GetRefUIPosition() const {
  const glm::vec3 p = refPoint->Position();
  return {p.x, p.z, 0.0f};
}
