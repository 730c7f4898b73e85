#pragma once
// A command an event runs each time it is prepared. The only kind, the trade offer,
// draws pairs of items (one the trader gives, one it wants), adds the wanted items to
// the event's requests and one reward action per pair to its positive outcome. Both go
// into the preparation's working lists, never into the authored ones.

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

class EventAsset;
class EventAction;
class ItemData;
class SessionManager;

class EventSetupCommand {
 public:
  static constexpr int kTradeOffers = 1;
  // More offers than this in authored data is a typo, not a design.
  static constexpr int kMaxOffers = 16;

  void Run(EventAsset& asset) const;
  bool ApplyTradeOffers(EventAsset& asset) const;
  static void AddOffer(EventAsset& asset, const ItemData* reward, const ItemData* wanted, std::u16string& lines,
                       std::u16string_view lineFormat);
  static void AppendToIntro(EventAsset& asset, std::u16string_view text, bool all, bool force);
  static EventAction& AddAction(EventAsset& asset, bool positive);

  int get_Kind() const { return kind_; }
  void set_Kind(int v) { kind_ = v; }
  const std::vector<std::u16string>& get_Arguments() const { return arguments_; }
  void set_Arguments(std::vector<std::u16string> v) { arguments_ = std::move(v); }
  static SessionManager* get_Session();

  void ReadJson(const nlohmann::json& json);

 private:
  int kind_ = 0;
  std::vector<std::u16string> arguments_;
};
