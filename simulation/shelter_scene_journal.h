#pragma once
// The shelter scene's toolkit screen: the journal and everything around it.
#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/ref.h"

class ItemCatalogue;
class SessionManager;

// Builds the screen when it wakes: a scene load holds every wake until the scene is
// built, and the toolkit places a control only once its manager is awake, so the screen
// is made live, first of the scene's objects to wake (before the session, which binds
// the family's portraits), and the props are filed at its start, once the session knows
// the family.
class ShelterScreenBuilder : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> root;
  engine::Ref<SessionManager> session;

  void Awake() override;
  void Start() override;
};

// Builds the screen (with its own camera, drawn over the journal camera's picture) and
// gives the session's journal view every reference it uses; root is the session's
// still inactive root, which holds the screen's resources.
void BuildShelterJournal(engine::GameObject* root, SessionManager* session, ItemCatalogue* catalogue);
// Files the family's portrait props with the registry (which knows the family once the
// session woke): the look, the dead look, and the details of sickness, tiredness, hurt.
void FileFamilyProps(SessionManager* session);
