/*
 * The accessors are defined here because the header only forward-declares the three linked
 * classes; a getter returns null while its link is not set.
 */
#include "world/character/scene_links.h"

#include "world/character/carrier.h"
#include "world/character/player_controller.h"
#include "world/character/player_motor.h"

void SceneLinks::set_Links(PlayerController* first, Carrier* second, PlayerMotor* third) {
  firstLink_ = first;
  secondLink_ = second;
  thirdLink_ = third;
}

PlayerController* SceneLinks::get_FirstLink() const { return firstLink_.get(); }
Carrier* SceneLinks::get_SecondLink() const { return secondLink_.get(); }
PlayerMotor* SceneLinks::get_ThirdLink() const { return thirdLink_.get(); }
