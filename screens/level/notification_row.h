#pragma once
// One item icon of the notification feed: it plays an intro when it appears and an
// outro when it leaves, and glides to its slot with a damped motion.
#include "engine/behaviour.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "ui/tweens/df_playable_base.h"
#include "world/character/item_data.h"

class NotificationRow : public engine::Behaviour {
 public:
  static constexpr float kSlotWidth = 90.0f;
  // Rows shown at full size; more are squeezed into the same width.
  static constexpr float kFullSizeRows = 15.0f;
  static constexpr float kGlideSmoothTime = 0.35f;
  static constexpr float kGlideStopDistance = 0.1f;

  float get_SlotWidth() const { return kSlotWidth; }

  // Shows the item's icon, moves under `parent` onto its place, takes the item's name.
  void Setup(ItemData* item, engine::Transform* parent, bool playIntro);
  // The slot of `index` among `count` rows centred on the strip.
  void MoveToSlot(int count, int index, bool animated);
  void PlayOutro();
  void DestroySelf();
  // The toolkit's completion message of a playable on this object: the outro's ends the
  // row (scene wiring, as a prefab's tween event would be).
  void TweenCompleted(engine::Component* playable);

  ItemData* get_Item() const { return item_.get(); }
  void set_Item(ItemData* value) { item_ = value; }

  // Scene data.
  void set_Rect(engine::ui::RectTransform* value) { rect_ = value; }
  void set_Icon(engine::ui::Image* value) { icon_ = value; }
  void set_IconAtlas(engine::ui::SpriteAtlas* value) { iconAtlas_ = value; }
  void set_IntroTween(dfPlayableBase* value) { introTween_ = value; }
  void set_OutroTween(dfPlayableBase* value) { outroTween_ = value; }

 private:
  engine::Routine Glide(engine::Vector2 target);

  engine::Ref<engine::ui::RectTransform> rect_;
  engine::Ref<engine::ui::Image> icon_;
  engine::Ref<engine::ui::SpriteAtlas> iconAtlas_;
  engine::Ref<dfPlayableBase> introTween_;
  engine::Ref<dfPlayableBase> outroTween_;
  engine::Vector3 glideVelocity_{0.0f, 0.0f, 0.0f};
  engine::Ref<ItemData> item_;
};
