#pragma once
// Files the scene prop it sits on with the survivor named like the prop's parent object,
// then removes itself (the prop stays). One prop, named kThursdayPropName, weighs less on
// Thursdays. The session is looked up once for every registrar and forgotten when the
// session is released.
#include <memory>

#include "engine/behaviour.h"
#include "engine/ref.h"
#include "simulation/character_prop_record.h"

class SessionManager;

class CharacterPropRegistrar : public engine::Behaviour {
 public:
  // The prop whose weight drops on Thursdays, and the weight it gets then.
  static constexpr const char* kThursdayPropName = "CalendarPage";
  static constexpr float kThursdayWeight = 0.1f;
  static constexpr int kThursday = 4;
  // The local day of the week, Sunday 0 (tests inject their own day).
  using DayOfWeekSource = int (*)();

  CharacterPropRegistrar();

  void Start() override;

  // The session, cached for every registrar; its release event clears the cache.
  static SessionManager* get_Session();
  static void OnSessionReset();

  static void set_DayOfWeekSource(DayOfWeekSource source);
  static int LocalDayOfWeek();

  // Scene data: the prop's kind and settings. Target and name are filled at start.
  const std::shared_ptr<CharacterPropRecord>& get_Record() const { return record_; }
  void set_Record(std::shared_ptr<CharacterPropRecord> record) { record_ = std::move(record); }

 private:
  std::shared_ptr<CharacterPropRecord> record_;
};
