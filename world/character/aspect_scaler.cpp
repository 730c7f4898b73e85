#include "world/character/aspect_scaler.h"

#include "engine/math/vector3.h"
#include "engine/object.h"
#include "engine/transform.h"
#include "framework/resolution_manager.h"

void AspectScaler::Start() {
  const ResolutionManager* manager = engine::Object::FindObjectOfType<ResolutionManager>();
  // Without a chosen row (none enabled, or no table) the entry is the all-zero default,
  // whose ratio would squash the object to nothing: the scale stays as it is then.
  if (manager != nullptr && manager->get_CurrentEntry().get_Enabled() && manager->get_TargetAspect() != 0.0f) {
    const float ratio = manager->get_CurrentEntry().get_Aspect() / manager->get_TargetAspect();
    engine::Vector3 scale = transform()->localScale();
    if (!keepX_) scale.x *= ratio;
    if (!keepY_) scale.y *= ratio;
    if (!keepZ_) scale.z *= ratio;
    transform()->set_localScale(scale);
  }
  engine::Object::Destroy(this);
}
