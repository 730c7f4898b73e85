#pragma once
// The shelter's two consumable supplies. Rations are booked as planned amounts against
// the stocks during the day and consumed at its end; the stocks show in the scene as
// rows of objects, one per whole unit, plus an overflow and a partial-unit object.

#include <string>
#include <string_view>
#include <vector>

#include "engine/binary_stream.h"
#include "engine/game_object.h"
#include "engine/ref.h"

namespace engine {
class GameObject;
}
class CharacterStats;
class SessionManager;

class SuppliesManager {
 public:
  using Objects = std::vector<engine::Ref<engine::GameObject>>;
  // A saved list of shown objects longer than this is not a save this game wrote.
  static constexpr int kMaxSavedObjects = 256;
  // The most a stock holds: far above anything the shipped definitions and events give,
  // and low enough that a display refresh over it stays quick. A saved stock outside
  // 0..kMaxStock (or not finite) is not a save this game wrote.
  static constexpr float kMaxStock = 1000000.0f;

  float get_StockA() const { return stockA_; }
  void set_StockA(float v) { stockA_ = v; }
  float get_StockB() const { return stockB_; }
  void set_StockB(float v) { stockB_ = v; }
  float GetStockAAfterRations() const { return stockA_ - plannedA_; }
  float GetStockBAfterRations() const { return stockB_ - plannedB_; }
  float get_PlannedA() const { return plannedA_; }
  float get_PlannedB() const { return plannedB_; }
  float get_ConsumedA() const { return consumedA_; }
  float get_ConsumedB() const { return consumedB_; }
  int get_LowThresholdA() const { return lowThresholdA_; }
  int get_LowThresholdB() const { return lowThresholdB_; }
  // The character waiting for the special item at the day's end (a registry record).
  CharacterStats* get_PendingCharacter() const { return pendingCharacter_; }
  void set_PendingCharacter(CharacterStats* c) { pendingCharacter_ = c; }
  bool get_SpecialItemClaimed() const { return specialItemClaimed_; }
  void set_SpecialItemClaimed(bool v) { specialItemClaimed_ = v; }
  float get_RationSizeA() const { return rationSizeA_; }
  float get_RationSizeB() const { return rationSizeB_; }

  // Adds whole units, up to kMaxStock.
  void AddSupplies(int a, int b);
  void ClearSupplies(bool clearA, bool clearB);
  bool PlanRations(int count, bool add);
  float PlanRation(int count, bool forA, bool add);
  bool PlanAmounts(float a, float b);
  bool Consume(float a, float b);
  bool EndDay();
  void RefreshDisplayA();
  void RefreshDisplayB();

  void Save(engine::BinaryWriter& writer) const;
  // False when the block does not read; nothing is changed then.
  bool Load(engine::BinaryReader& reader);
  // The block as read and checked, before the stocks or the scene are touched.
  struct SavedBlock {
    float stockA = 0.0f, stockB = 0.0f, consumedA = 0.0f, consumedB = 0.0f;
    std::vector<std::u16string> shownNames[2];
  };
  static bool ReadSaved(engine::BinaryReader& reader, SavedBlock& block);
  void ApplySaved(const SavedBlock& block);

  static engine::GameObject* PickDisplayObject(const Objects& objects, const Objects& shown,
                                               engine::GameObject* preferred);
  static void SetDisplayObjectShown(const Objects& objects, Objects& shown, bool show, engine::GameObject* object,
                                    bool track);

  // Scene configuration.
  void set_DisplayObjectsA(Objects v) { displayA_ = std::move(v); }
  void set_DisplayObjectsB(Objects v) { displayB_ = std::move(v); }
  void set_PartialObjectA(engine::GameObject* o) { partialA_ = o; }
  void set_OverflowObjectA(engine::GameObject* o) { overflowA_ = o; }
  void set_OverflowObjectB(engine::GameObject* o) { overflowB_ = o; }
  const Objects& get_ShownA() const { return shownA_; }
  const Objects& get_ShownB() const { return shownB_; }

  SessionManager* get_Session() const;

 private:
  bool CanPlan(float deltaA, float deltaB) const;
  void Refresh(float stock, int overflowUnits, engine::GameObject* overflow, const Objects& display, Objects& shown,
               engine::GameObject* partial);

  engine::Ref<engine::GameObject> partialA_;
  Objects displayA_;
  engine::Ref<engine::GameObject> overflowA_;
  Objects displayB_;
  engine::Ref<engine::GameObject> overflowB_;
  int overflowUnitsA_ = 1;
  int overflowUnitsB_ = 1;
  float rationSizeA_ = 0.25f;
  float rationSizeB_ = 0.25f;
  int lowThresholdB_ = 4;
  int lowThresholdA_ = 3;
  int eventChanceB_ = 20;
  int eventChanceA_ = 20;
  float stockA_ = 0.0f;
  float stockB_ = 0.0f;
  float consumedA_ = 0.0f;
  float consumedB_ = 0.0f;
  CharacterStats* pendingCharacter_ = nullptr;
  float plannedA_ = 0.0f;
  float plannedB_ = 0.0f;
  Objects shownA_;
  Objects shownB_;
  mutable engine::Ref<SessionManager> session_;
  bool specialItemClaimed_ = false;
};
