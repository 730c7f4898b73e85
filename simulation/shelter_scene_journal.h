#pragma once
// The shelter scene's toolkit screen: the journal and everything around it.
class ItemCatalogue;
class SessionManager;

namespace engine {
class GameObject;
}  // namespace engine

// Builds the screen (with its own camera, drawn over the journal camera's picture) and
// gives the session's journal view every reference it uses; root is the session's
// still inactive root, which holds the screen's resources.
void BuildShelterJournal(engine::GameObject* root, SessionManager* session, ItemCatalogue* catalogue);
// Files the family's portrait props with the registry (which knows the family once the
// session woke): the look, the dead look, and the details of sickness, tiredness, hurt.
void FileFamilyProps(SessionManager* session);
