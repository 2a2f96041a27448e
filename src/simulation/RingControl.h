#pragma once
#include <memory>

#include "engine/Component.h"
#include "model/RingDetail.h"

// A planetary ring; its own node carries the ring mesh and material. Its radius is twice the
// node's local x scale.
class RingControl : public engine::Component {
 public:
  std::shared_ptr<GameDefine::RingDetail> detail;

  void CreateRing(std::shared_ptr<GameDefine::RingDetail> d);
  float Radius() const;
  void HighLight(bool state);
};
