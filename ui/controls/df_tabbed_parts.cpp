/*
 * Works on the atlas, sprite, padding and index that the two tabbed controls inherit. The control
 * comes in as `self` because this class is no dfControl, and drawing and atlas lookup are passed
 * on to the sprite classes.
 */
#include "ui/controls/df_tabbed_parts.h"

#include <span>
#include <utility>

#include "engine/reflection.h"
#include "ui/controls/df_sliced_sprite.h"
#include "ui/controls/df_sprite.h"

dfAtlas* dfTabbedParts::AtlasOf(dfControl& self) { return dfSprite::AtlasOrDefault(self, atlas_); }

void dfTabbedParts::StoreAtlas(dfControl& self, dfAtlas* value) { dfSprite::StoreAtlas(self, atlas_, value); }

void dfTabbedParts::StoreBackgroundSprite(dfControl& self, std::string value) {
  if (value == backgroundSprite_) return;
  backgroundSprite_ = std::move(value);
  self.Invalidate();
}

bool dfTabbedParts::StorePadding(engine::RectOffset value) {
  // Clamping comes before the comparison, so a left side of -5 over a stored 0 counts as no change
  // and spares the caller a layout.
  value = engine::RectOffset(std::max(0, value.left), std::max(0, value.right), std::max(0, value.top),
                             std::max(0, value.bottom));
  if (value == padding_) return false;
  padding_ = value;
  return true;
}

void dfTabbedParts::RenderBackground(dfControl& self, dfRenderData& renderData) {
  const engine::Color32 color = self.get_IsEnabled() ? self.get_Color() : self.get_DisabledColor();
  dfSlicedSprite::renderBackground(self, renderData, AtlasOf(self), backgroundSprite_, color);
}

void dfTabbedParts::AnnounceSelection(dfControl& self, dfPropertyChangedEvent<int>& event, int index) {
  // A receiver of the message may destroy the control, and `event` is a member of that control, so
  // it must not be reached afterwards.
  const dfLivenessGuard guard(&self);
  const engine::Value args[] = {engine::Value(&self), engine::Value(index)};
  self.SignalHierarchy(kSelectedIndexChangedMessage, args);
  if (!guard) return;
  event.Invoke(&self, index);
}
