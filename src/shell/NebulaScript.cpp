#include "shell/NebulaScript.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/Node.h"
#include "engine/Time.h"

void NebulaScript::Update() {
  const float degrees = speed * engine::Time::deltaTime;
  if (degrees == 0.0f) return;
  // About the node's own y axis: the turn is applied after its rotation.
  node()->SetLocalRotation(node()->LocalRotation() * glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)));
}
