#include "engine/render/light.h"

#include <algorithm>

namespace engine {

namespace {

// Never freed: lights leave it in their destructors, which can run after function-local
// statics are gone at process exit.
std::vector<Light*>& Lights() {
  static auto* lights = new std::vector<Light*>();
  return *lights;
}

void Forget(Light* light) {
  auto& lights = Lights();
  lights.erase(std::remove(lights.begin(), lights.end(), light), lights.end());
}

}  // namespace

Light::~Light() { Forget(this); }

const std::vector<Light*>& Light::allLights() { return Lights(); }

void Light::OnEnable() {
  Forget(this);
  Lights().push_back(this);
}

void Light::OnDisable() { Forget(this); }

}  // namespace engine
