#pragma once
// A tile of a virtualized scroll panel list: shows one item of the list and is moved
// and given another item as the list scrolls.
#include <any>

class dfControl;

class IScrollPanelTile {
 public:
  virtual ~IScrollPanelTile() = default;
  virtual int get_ItemIndex() const = 0;
  virtual void set_ItemIndex(int index) = 0;
  // The item to show (a copy of the list's element).
  virtual void SetData(const std::any& item) = 0;
  // Lent while the tile lives.
  virtual dfControl* GetControl() = 0;
};
