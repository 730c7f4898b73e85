#pragma once
// One resolution of an ordinary event, kept in the event manager's history.

class EventAsset;

class EventRecord {
 public:
  EventRecord() = default;
  EventRecord(EventAsset* event, bool positive, int day, bool once)
      : event_(event), positive_(positive), day_(day), once_(once) {}

  // The resolved event (owned by the event manager), or null when the save named an
  // event the assets no longer have.
  EventAsset* get_Event() const { return event_; }
  void set_Event(EventAsset* v) { event_ = v; }
  bool get_Positive() const { return positive_; }
  void set_Positive(bool v) { positive_ = v; }
  int get_Day() const { return day_; }
  void set_Day(int v) { day_ = v; }
  bool get_Once() const { return once_; }
  void set_Once(bool v) { once_ = v; }

 private:
  EventAsset* event_ = nullptr;
  bool positive_ = false;
  int day_ = 0;
  bool once_ = false;
};
