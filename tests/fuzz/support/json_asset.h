#pragma once
// One fuzz target per JSON asset type: the bytes go through the same steps as a shipped
// file in engine::Resources (parse without exceptions, then the type's reader, a JSON
// type error counting as a rejection), so every reader meets every kind of input.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "support/fuzz_support.h"

namespace fuzz {

template <class Asset>
int ReadJsonAsset(const std::uint8_t* data, std::size_t size) {
  PrepareProcess();
  const auto bytes = SpanOf(data, size);
  const nlohmann::json json = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, /*allow_exceptions=*/false);
  if (json.is_discarded()) return 0;
  auto asset = std::make_shared<Asset>();
  std::string error;
  try {
    asset->ReadJson(json, error);
  } catch (const nlohmann::json::exception&) {
    // A field of the wrong JSON type: Resources rejects the file the same way.
  }
  return 0;
}

}  // namespace fuzz
