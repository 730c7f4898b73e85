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
// the family's portraits). The props file themselves at their start, once the session
// knows the family.
class ShelterScreenBuilder : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> root;
  engine::Ref<SessionManager> session;

  void Awake() override;
};

// Builds the screen (with its own camera, drawn over the journal camera's picture) and
// gives the session's journal view every reference it uses; root is the session's
// still inactive root, which holds the screen's resources.
void BuildShelterJournal(engine::GameObject* root, SessionManager* session, ItemCatalogue* catalogue);
// The height of the screen in design pixels: 1080, or taller on screens narrower than
// 16:9, so the 1920-wide design frame always fits across (1440 at 4:3).
int ScreenDesignHeight(int width, int height);
// The width of the screen in design pixels: 1920, or wider on screens wider than 16:9
// (2560 at 2560 x 1080), so the room spans the screen and the toolkit maps pointer
// positions over all of it, with the design frame in the middle.
int ScreenDesignWidth(int width, int height);

