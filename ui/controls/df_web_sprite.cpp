/*
 * Fetches the image at the sprite's address in a coroutine and shows it, with the loading image
 * standing in meanwhile. Success and failure both change the texture first, then call the handler
 * field, then signal the message. Starting a download ends the one before it, so a late reply
 * cannot replace a newer image.
 */
#include "ui/controls/df_web_sprite.h"

#include <span>

#include "engine/application.h"
#include "engine/platform/system_info.h"
#include "engine/render/jpeg_decoder.h"
#include "engine/render/png_writer.h"
#include "engine/text/utf16.h"
#include "engine/web/web_request.h"
#include "ui/core/df_liveness_guard.h"

void dfWebSprite::set_URL(std::string value) {
  if (value == url_) return;
  url_ = std::move(value);
  if (engine::Application::isPlaying() && autoDownload_) StartDownload();
}

void dfWebSprite::StartDownload() {
  StopAllCoroutines();
  StartCoroutine(downloadRoutine());
}

void dfWebSprite::OnEnable() {
  dfTextureSprite::OnEnable();
  if (get_Texture() == nullptr) set_Texture(loadingImage_.get());
  if (get_Texture() == nullptr && autoDownload_ && engine::Application::isPlaying()) StartDownload();
}

engine::Routine dfWebSprite::downloadRoutine() {
  set_Texture(loadingImage_.get());
  // An empty address ends here with the loading image showing and no event sent.
  if (url_.empty()) co_return;
  // The request lives in this frame: stopping the routine drops (and so ends) it.
  engine::WebRequest request = engine::WebRequest::Get(url_);
  co_await request.SendWebRequest();
  // Tested before the error text, so a body over the size limit gets its own message.
  if (request.isResponseTooLarge()) {
    Fail(engine::ToUtf16(kTruncatedError));
    co_return;
  }
  if (!request.error().empty()) {
    Fail(engine::ToUtf16(request.error()));
    co_return;
  }
  const std::string& body = request.text();
  // A view into the request's body without a copy; the request must outlive the decoding.
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(body.data()), body.size());
  std::string why;
  const int limit = engine::SystemInfo::maxTextureSize();
  // Whatever is not recognised as JPEG goes to the PNG decoder, whose failure then covers unknown
  // formats too.
  std::unique_ptr<engine::Texture2D> image = engine::JpegDecoder::IsJpeg(bytes)
                                                 ? engine::JpegDecoder::DecodeTexture(bytes, limit, &why)
                                                 : engine::PngWriter::DecodeTexture(bytes, limit, &why);
  if (!image) {
    Fail(engine::ToUtf16(why == engine::PngWriter::kTooLargeError ? kTooLargeError : kUndecodableError));
    co_return;
  }
  const dfLivenessGuard guard(this);
  // The old image stays alive until the new one is shown.
  std::unique_ptr<engine::Texture2D> previous = std::move(downloaded_);
  downloaded_ = std::move(image);
  set_Texture(downloaded_.get());
  // A handler may destroy this sprite, so the guard is asked after each step that can run outside
  // code, before a member is touched again.
  if (!guard) co_return;
  if (DownloadFinished) DownloadFinished(this, get_Texture());
  if (!guard) co_return;
  const engine::Value args[] = {engine::Value(this), engine::Value(get_Texture())};
  Signal(kDownloadFinishedMessage, std::span<const engine::Value>(args));
}

void dfWebSprite::Fail(const std::u16string& error) {
  const dfLivenessGuard guard(this);
  // Without an error image the loading image stays up.
  set_Texture(errorImage_ ? errorImage_.get() : loadingImage_.get());
  if (!guard) return;
  if (DownloadFailed) DownloadFailed(this, error);
  if (!guard) return;
  const engine::Value args[] = {engine::Value(this), engine::Value(error)};
  Signal(kDownloadFailedMessage, std::span<const engine::Value>(args));
}
