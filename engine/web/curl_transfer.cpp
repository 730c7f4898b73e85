#include "engine/web/curl_transfer.h"

#include <mutex>

#include "engine/player.h"

namespace engine::detail {

CurlTransfer::CurlTransfer() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  easy_ = curl_easy_init();
  multi_ = curl_multi_init();
  if (easy_ != nullptr) {
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    // Host names are looked up on a thread of libcurl's own; a transfer that ends while
    // its lookup still runs (timed out, aborted, released) leaves that thread to finish
    // alone instead of joining it, which would hold the frame for as long as the name
    // server takes.
    curl_easy_setopt(easy_, CURLOPT_QUICK_EXIT, 1L);
  }
}

CurlTransfer::~CurlTransfer() { Release(); }

void CurlTransfer::Release() {
  if (multi_ != nullptr && easy_ != nullptr && added_) curl_multi_remove_handle(multi_, easy_);
  if (easy_ != nullptr) curl_easy_cleanup(easy_);
  if (multi_ != nullptr) curl_multi_cleanup(multi_);
  easy_ = nullptr;
  multi_ = nullptr;
  added_ = false;
}

bool CurlTransfer::Start() {
  if (easy_ == nullptr || multi_ == nullptr) return false;
  added_ = curl_multi_add_handle(multi_, easy_) == CURLM_OK;
  return added_;
}

bool CurlTransfer::Pump(CURLcode& result) {
  if (!added_) {
    result = CURLE_FAILED_INIT;
    return false;
  }
  int running = 0;
  if (curl_multi_perform(multi_, &running) != CURLM_OK) {
    result = CURLE_SEND_ERROR;
    return false;
  }
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    result = message->data.result;
    return false;
  }
  return true;
}

bool RunEachFrameUntilDone(std::function<bool()> turn) {
  Player* player = Player::current();
  if (player == nullptr) return false;
  // The hook removes itself from inside its own run, so it is always removed from the
  // player that runs it, even if a later player replaced the one it started on.
  auto hook = std::make_shared<Player::HookId>(0);
  *hook = player->AddFrameHook(FramePhase::Input, [hook, player, turn = std::move(turn)]() {
    if (*hook != 0 && !turn()) {
      player->RemoveFrameHook(*hook);
      *hook = 0;
    }
  });
  return true;
}

}  // namespace engine::detail
