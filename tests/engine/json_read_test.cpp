// Strict reads of JSON members from outside files: a value of the wrong type or beyond
// the target's range is refused, never converted.
#include "engine/json_read.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

TEST(JsonRead, AFloatIsANumberThatAFloatHolds) {
  struct Row {
    const char* json;
    bool reads;
    float value;
  };
  const Row rows[] = {
      {"2.5", true, 2.5f},
      {"-7", true, -7.0f},
      {"18446744073709551615", true, 18446744073709551615.0f},
      {"3.0e38", true, 3.0e38f},
      {"1e39", false, 0.0f},
      {"-1e300", false, 0.0f},
      {"\"2\"", false, 0.0f},
      {"true", false, 0.0f},
      {"null", false, 0.0f},
      {"[1]", false, 0.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.json);
    float out = 99.0f;
    EXPECT_EQ(engine::ReadFloat(nlohmann::json::parse(row.json), out), row.reads);
    EXPECT_FLOAT_EQ(out, row.reads ? row.value : 99.0f) << "a refused value leaves the target alone";
  }
}

}  // namespace
