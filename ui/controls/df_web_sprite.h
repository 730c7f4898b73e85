#pragma once
// dfWebSprite: a texture sprite whose image is downloaded from a web address, showing a
// loading image meanwhile and an error image after a failure. A body cut off by the
// request's size limit, bytes that do not decode and an image larger than the largest
// texture fail like a network error, with a text of ours.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/texture2d.h"
#include "engine/routine.h"
#include "ui/controls/df_class_description_attribute.h"
#include "ui/controls/df_texture_sprite.h"
#include "ui/core/df_help_link_attribute.h"

class dfWebSprite : public dfTextureSprite {
 public:
  static inline const dfHelpLinkAttribute kHelpLink{"docs/toolkit.md#dfwebsprite"};
  static inline const dfClassDescriptionAttribute kDescription{
      "Downloads an image from a web URL and displays it on-screen like a sprite"};
  static constexpr std::string_view kDownloadFinishedMessage = "OnDownloadComplete";
  static constexpr std::string_view kDownloadFailedMessage = "OnDownloadError";
  static constexpr std::string_view kTruncatedError = "The image download was cut short";
  static constexpr std::string_view kUndecodableError = "The downloaded data is not an image";
  static constexpr std::string_view kTooLargeError = "The downloaded image is larger than the largest texture";

  // Plain handler fields (assigned, not subscribed).
  std::function<void(dfControl*, engine::Texture*)> DownloadFinished;
  std::function<void(dfControl*, std::u16string)> DownloadFailed;

  const std::string& get_URL() const { return url_; }
  // A different address starts a download while playing with AutoDownload on.
  void set_URL(std::string value);
  engine::Texture* get_LoadingImage() const { return loadingImage_.get(); }
  void set_LoadingImage(engine::Texture* value) { loadingImage_ = value; }
  engine::Texture* get_ErrorImage() const { return errorImage_.get(); }
  void set_ErrorImage(engine::Texture* value) { errorImage_ = value; }
  bool get_AutoDownload() const { return autoDownload_; }
  void set_AutoDownload(bool value) { autoDownload_ = value; }

  // Stops a running download and starts a new one.
  void StartDownload();
  void OnEnable() override;

 private:
  engine::Routine downloadRoutine();
  void Fail(const std::u16string& error);

  std::string url_;
  engine::Ref<engine::Texture> loadingImage_;
  engine::Ref<engine::Texture> errorImage_;
  bool autoDownload_ = true;
  // The last downloaded image, owned by the sprite.
  std::unique_ptr<engine::Texture2D> downloaded_;
};
