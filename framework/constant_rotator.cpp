/*
 * Turns by speed times frame time: 40 over 0.5 s gives 20 degrees.
 */
#include "framework/constant_rotator.h"

#include "engine/time.h"
#include "engine/transform.h"

void ConstantRotator::Update() { transform()->Rotate(rotationSpeed_ * engine::Time::deltaTime(), space_); }
