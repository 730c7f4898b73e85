#pragma once
// One libcurl transfer in a multi handle of its own, advanced a step at a time by the
// frame loop so that no frame waits for the network. The web request and the mail
// request set their options on easy() and share the rest.
#include <curl/curl.h>

#include <functional>
#include <memory>

namespace engine::detail {

class CurlTransfer {
 public:
  CurlTransfer();
  ~CurlTransfer();
  CurlTransfer(const CurlTransfer&) = delete;
  CurlTransfer& operator=(const CurlTransfer&) = delete;

  // Null when libcurl could not make a handle.
  CURL* easy() const { return easy_; }
  // Hands the configured transfer to the multi handle. False when it cannot start.
  bool Start();
  // One non-blocking turn. True while the transfer runs; false once it is over, with its
  // outcome in `result` (CURLE_OK on success).
  bool Pump(CURLcode& result);
  // Frees the handles; the transfer cannot run afterwards.
  void Release();

 private:
  CURL* easy_ = nullptr;
  CURLM* multi_ = nullptr;
  bool added_ = false;
};

// Calls `turn` in the input phase of every frame of the running player until it returns
// false, then drops it. False (and `turn` is never called) without a running player.
bool RunEachFrameUntilDone(std::function<bool()> turn);

}  // namespace engine::detail
