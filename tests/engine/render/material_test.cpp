/*
 * These tests check how a material holds its settings and what it answers when a setting is
 * absent. A material with no queue of its own reports its shader's queue, and one given no shader
 * takes the default shader. A copy starts from the same settings but has its own identity, and a
 * texture that has been destroyed reads back as null.
 */
#include "engine/render/material.h"

#include <gtest/gtest.h>

namespace {

using engine::Material;
using engine::Shader;
using engine::Texture2D;

TEST(Material, CopyIsAnIndependentMaterialWithTheSameSettings) {
  Texture2D texture(2, 2, "atlas");
  Material original(Shader::Find(Shader::kUnlitTransparentName), "ui");
  original.set_mainTexture(&texture);
  original.mainTextureScale = {2, 3};
  original.mainTextureOffset = {0.5f, 0.25f};
  original.color = {1, 0, 0, 0.5f};
  original.set_renderQueue(3100);

  Material copy(original);
  EXPECT_NE(copy.GetInstanceID(), original.GetInstanceID());
  EXPECT_EQ(copy.name(), "ui");
  EXPECT_EQ(copy.shader(), original.shader());
  EXPECT_EQ(copy.mainTexture(), &texture);
  EXPECT_EQ(copy.mainTextureScale, original.mainTextureScale);
  EXPECT_EQ(copy.mainTextureOffset, original.mainTextureOffset);
  EXPECT_EQ(copy.color, original.color);
  EXPECT_EQ(copy.renderQueue(), 3100);

  // Changing the copy and then reading the original shows that the two share no state. The -1
  // drops the copied 3100, so the copy answers with its shader's queue.
  copy.mainTextureOffset = {0, 0};
  copy.set_renderQueue(-1);
  EXPECT_EQ(original.mainTextureOffset, engine::Vector2(0.5f, 0.25f));
  EXPECT_EQ(original.renderQueue(), 3100);
  EXPECT_EQ(copy.renderQueue(), Shader::kTransparentQueue);
}

TEST(Material, RenderQueueFallsBackToTheShader) {
  struct Row {
    const char* name;
    int set;
    int expected;
  };
  // The fallback must depend on the sign: 0 is a queue in its own right, while both -1 and -7 mean
  // the shader's.
  const Row rows[] = {
      {"shader's queue", -1, Shader::kTransparentQueue},
      {"own queue", 2500, 2500},
      {"zero is a queue", 0, 0},
      {"below -1 means the shader's", -7, Shader::kTransparentQueue},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Material material(Shader::Find(Shader::kUnlitTransparentName));
    material.set_renderQueue(row.set);
    EXPECT_EQ(material.renderQueue(), row.expected);
  }
}

TEST(Material, MissingShaderMeansTheDefaultShader) {
  Material material(nullptr);
  ASSERT_NE(material.shader(), nullptr);
  EXPECT_EQ(material.shader()->name(), Shader::kDefaultName);
  EXPECT_EQ(material.renderQueue(), Shader::kGeometryQueue);
}

TEST(Material, DestroyedTextureIsNoLongerSampled) {
  Material material;
  {
    Texture2D texture(1, 1);
    material.set_mainTexture(&texture);
    EXPECT_EQ(material.mainTexture(), &texture);
    engine::Object::DestroyImmediate(&texture);
    EXPECT_EQ(material.mainTexture(), nullptr);
  }
  // The texture has left its scope by now, so the material must answer null without reading
  // through the old address.
  EXPECT_EQ(material.mainTexture(), nullptr);
}

}  // namespace
