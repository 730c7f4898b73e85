/*
 * Checks that a shader name stands for one lasting object: Find returns it by exact name, and
 * neither a second Register nor DestroyImmediate replaces it.
 */
#include "engine/render/shader.h"

#include <gtest/gtest.h>

namespace {

using engine::Shader;

TEST(Shader, BuiltInShadersAreFoundByExactName) {
  struct Row {
    std::string_view name;
    int queue;
    bool blended;
  };
  const Row rows[] = {
      {Shader::kDefaultName, Shader::kGeometryQueue, false},
      {Shader::kUnlitTransparentName, Shader::kTransparentQueue, true},
      {Shader::kUnlitColoredName, Shader::kTransparentQueue, true},
      {Shader::kUnlitTextName, Shader::kTransparentQueue, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.name));
    const Shader* shader = Shader::Find(row.name);
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(shader->name(), row.name);
    EXPECT_EQ(shader->renderQueue(), row.queue);
    EXPECT_EQ(shader->alphaBlended(), row.blended);
    EXPECT_EQ(Shader::Find(row.name), shader);
  }
  // This differs from "Unlit/Transparent" in case alone. A miss gives null, not some default
  // shader.
  EXPECT_EQ(Shader::Find("unlit/transparent"), nullptr);
  EXPECT_EQ(Shader::Find(""), nullptr);
}

TEST(Shader, RegisteringAgainKeepsTheFirstShader) {
  Shader* first = Shader::Register("Test/Overlay", 4000, true);
  // The new queue and blending are ignored without an error, so the queue stays 4000 and does not
  // become 1000.
  Shader* again = Shader::Register("Test/Overlay", 1000, false);
  EXPECT_EQ(again, first);
  EXPECT_EQ(first->renderQueue(), 4000);
  EXPECT_EQ(Shader::Find("Test/Overlay"), first);
}

TEST(Shader, DestroyLeavesTheShaderUsable) {
  Shader* shader = Shader::Find(Shader::kUnlitTextName);
  // Shaders are shared by name, so destroying one here would break every other user of it.
  engine::Object::DestroyImmediate(shader);
  EXPECT_FALSE(shader->isDestroyed());
  EXPECT_EQ(Shader::Find(Shader::kUnlitTextName), shader);
}

}  // namespace
