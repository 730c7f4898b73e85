/*
 * Turns a draw list into OpenGL calls in two stages. The CPU first gathers the meshes into one
 * vertex and one index buffer, dropping culled triangles, and notes where each command's indices
 * start; then the passes are walked in order, each clearing its rectangle and drawing its commands
 * with a shader program picked by feature bits. Programs, textures and the objects for blits and
 * depth are made when first needed and kept across frames. A camera's added work runs between its
 * pass and the next one, on copies read back from the framebuffer, so it sees what was drawn so
 * far and later passes draw over its result.
 */
#include "engine/render/gl/gl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>

#include "engine/render/command_buffer_runner.h"
#include "engine/render/gl/gl_api.h"
#include "engine/render/mesh.h"
#include "engine/render/texture2d.h"

namespace engine {

namespace {

// Textures not drawn for this many frames are let go (their objects may be gone).
constexpr std::uint64_t kTextureIdleFrames = 600;

// The source has no #version line, since that must come first in a shader and BuildProgram puts
// the header in front. vLocal hands on the position before any transform, so the clip area is
// measured in the mesh's own space.
constexpr const char* kVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
uniform mat4 uLocalToView;
uniform vec4 uProjection;  // x and y scale, near and far plane
uniform int uPerspective;
uniform vec4 uUvTransform;  // scale, offset
out vec2 vUv;
out vec4 vColour;
out vec2 vLocal;
void main() {
  vec4 view = uLocalToView * vec4(aPosition, 1.0);
  float n = uProjection.z;
  float f = uProjection.w;
  vec2 xy = view.xy * uProjection.xy;
  // View z is the distance in front; depth runs -1 at the near plane to 1 at the far one.
  if (uPerspective != 0) {
    gl_Position = vec4(xy, (view.z * (f + n) - 2.0 * f * n) / (f - n), view.z);
  } else {
    gl_Position = vec4(xy, (2.0 * view.z - (f + n)) / (f - n), 1.0);
  }
  vUv = aUv * uUvTransform.xy + uUvTransform.zw;
  vColour = aColour;
  vLocal = aPosition.xy;
}
)";

// One program per combination of these, so the CPU rasterizer runs no branch a draw does
// not need.
enum Feature : int { kTextured = 1, kClip = 2, kModulate = 4, kDiscardClear = 8, kOpaque = 16, kFeatureCount = 32 };

// Without MODULATE both the vertex colour and the tint are ignored, so that variant fits only
// draws where both are plain white. The clip test keeps a fragment whose scaled and offset
// position lies within -1..1 on both axes.
constexpr const char* kFragmentShader = R"(
in vec2 vUv;
in vec4 vColour;
in vec2 vLocal;
uniform sampler2D uTexture;
uniform vec4 uClipArea;  // scale, offset
uniform vec4 uTint;
out vec4 outColour;
void main() {
#ifdef CLIP
  vec2 c = abs(vLocal * uClipArea.xy + uClipArea.zw);
  if (c.x > 1.0 || c.y > 1.0) discard;
#endif
#ifdef TEXTURED
  vec4 colour = texture(uTexture, vUv);
#else
  vec4 colour = vec4(1.0);
#endif
#ifdef MODULATE
  colour = clamp(colour * vColour * uTint, 0.0, 1.0);
#endif
#ifdef DISCARD_CLEAR
  // Blended and writing depth: a clear fragment must leave no depth behind.
  if (colour.a <= 0.0) discard;
#endif
#ifdef OPAQUE
  colour.a = 1.0;
#endif
  outColour = colour;
}
)";

// Writes depth back after a camera's added work: one triangle over the viewport, each
// fragment's depth fetched from a texture of the region, nothing drawn in colour.
constexpr const char* kDepthVertexShader = R"(
void main() {
  vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// gl_FragCoord counts from the framebuffer's corner while the texture holds just the region, so
// the origin is subtracted: with an origin of 96, the fragment in column 100 fetches texel 4.
constexpr const char* kDepthFragmentShader = R"(
uniform highp sampler2D uDepth;
uniform ivec2 uDepthOrigin;
out vec4 outColour;
void main() {
  gl_FragDepth = texelFetch(uDepth, ivec2(gl_FragCoord.xy) - uDepthOrigin, 0).r;
  outColour = vec4(0.0);
}
)";

// Infinity stands for an empty pixel: it is farther than every finite distance, and two empty
// pixels compare equal when the depth is checked for changes.
constexpr float kNoDepth = std::numeric_limits<float>::infinity();
// Read-back depth is taken this many 24-bit steps farther (and a little more for the two
// rasterizers' rounding), so what the camera drew passes its own depth test again when
// the added work redraws it.
constexpr double kDepthSlack = 4.0 / 16777216.0;
// This slack is relative, so it grows with distance: about 0.001 at a distance of 100.
constexpr double kDistanceSlack = 1e-5;

// A window depth (0 near .. 1 far, as the vertex shader projects) as the view distance
// the software renderer keeps; 1, the cleared value, is no depth at all.
float ToDistance(float depth, const RenderPass& pass) {
  if (depth >= 1.0f) return kNoDepth;
  const double n = pass.nearPlane, f = pass.farPlane;
  const double ndc = std::min(2.0 * (static_cast<double>(depth) + kDepthSlack) - 1.0, 1.0);
  // Inverts the vertex shader's projection. With planes 1 and 3 and slack aside, a depth of 0.75
  // is 0.5 in -1..1, which gives 6 / (4 - 1) = 2 in perspective and (1 + 4) / 2 = 2.5 in
  // orthographic.
  const double z = pass.orthographic ? (ndc * (f - n) + f + n) / 2.0 : 2.0 * f * n / ((f + n) - ndc * (f - n));
  return static_cast<float>(z * (1.0 + kDistanceSlack));
}

// The shader's projection again, scaled to 0..1: with planes 1 and 3, a perspective distance of 2
// gives (4 - 3) / 2 = 0.5, so 0.75. The slack ToDistance added is not taken off, so a round trip
// does not return the same depth.
float ToWindowDepth(float distance, const RenderPass& pass) {
  if (!std::isfinite(distance)) return 1.0f;
  const double n = pass.nearPlane, f = pass.farPlane, z = distance;
  const double ndc = pass.orthographic ? (2.0 * z - (f + n)) / (f - n) : ((f + n) - 2.0 * f * n / z) / (f - n);
  return static_cast<float>(std::clamp((ndc + 1.0) / 2.0, 0.0, 1.0));
}

// The pass that holds command `index`.
const RenderPass& PassOf(const DrawList& list, std::size_t index) {
  // Relies on the passes' command ranges ascending: the first pass that ends beyond the index
  // holds it. With ranges 0..3, an empty one at 3, and 3..5, index 3 passes over the first two,
  // which both end at 3. The list must have at least one pass.
  for (const RenderPass& pass : list.passes()) {
    if (index < static_cast<std::size_t>(pass.firstCommand + pass.commandCount)) return pass;
  }
  return list.passes().back();
}

// Returns 0 when compiling fails, with the shader object already deleted, so the caller has
// nothing to free. The log is cut to fit 1024 bytes, and `error` may be null.
unsigned Compile(GLenum kind, const std::string& source, std::string* error) {
  const GLuint shader = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == 0) {
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    if (error != nullptr) *error = std::string("shader: ") + log;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// OpenGL ES gives floats in fragment shaders no default precision, so its header has to state one
// before any float is declared.
std::string VersionHeader(bool es) { return es ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n"; }

// A linked program of the two shaders under `header`; 0 with the reason in `error`.
unsigned BuildProgram(const std::string& header, const char* vertex, const char* fragment, std::string* error) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, header + vertex, error);
  // The fragment shader is compiled only if the vertex shader was, so `error` keeps the first
  // failure and fs == 0 covers both cases.
  const GLuint fs = vs != 0 ? Compile(GL_FRAGMENT_SHADER, header + fragment, error) : 0;
  if (fs == 0) {
    if (vs != 0) glDeleteShader(vs);
    return 0;
  }
  const GLuint name = glCreateProgram();
  glAttachShader(name, vs);
  glAttachShader(name, fs);
  glLinkProgram(name);
  // Deleting a shader that is still attached only marks it; OpenGL frees it along with the
  // program, so the program is now the one name to look after.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(name, GL_LINK_STATUS, &ok);
  if (ok == 0) {
    char log[1024] = {};
    glGetProgramInfoLog(name, sizeof log, nullptr, log);
    if (error != nullptr) *error = std::string("program: ") + log;
    glDeleteProgram(name);
    return 0;
  }
  return name;
}

}  // namespace

// When Build fails, the partly built renderer is destroyed here, and its destructor deletes
// whatever names were already made. The context must therefore still be current.
std::unique_ptr<GlRenderer> GlRenderer::Create(bool es, std::string* error) {
  std::unique_ptr<GlRenderer> renderer(new GlRenderer());
  if (!renderer->Build(es, error)) return nullptr;
  return renderer;
}

bool GlRenderer::Build(bool es, std::string* error) {
  es_ = es;
  // Sized once for every feature combination and not resized later, so the pointers ProgramFor
  // returns into it stay valid for the renderer's life.
  programs_.assign(kFeatureCount, Program{});
  // The most demanding program first: a context that builds it builds them all.
  if (ProgramFor(kTextured | kClip | kModulate | kDiscardClear, error) == nullptr) return false;
  glGenVertexArrays(1, &vertexArray_);
  glGenBuffers(1, &vertexBuffer_);
  glGenBuffers(1, &indexBuffer_);
  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  // The vertex array records this index buffer binding and the attribute pointers below, but not
  // the GL_ARRAY_BUFFER binding. That is why Render binds the vertex buffer again before filling
  // it and does not bind the index buffer.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
  glEnableVertexAttribArray(2);
  // Normalised: the colour bytes 0..255 reach the shader as 0..1, so 255 arrives as exactly 1.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, r)));
  glBindVertexArray(0);
  if (glGetError() != GL_NO_ERROR) {
    if (error != nullptr) *error = "buffers could not be set up";
    return false;
  }
  return true;
}

// Blit and depth objects exist only if an image was shown or a camera's work ran, and a failed
// Build may have made no buffers at all, so a name of 0 means there is nothing to delete.
GlRenderer::~GlRenderer() {
  for (auto& [id, entry] : textures_) glDeleteTextures(1, &entry.name);
  if (blitTexture_ != 0) glDeleteTextures(1, &blitTexture_);
  if (depthTexture_ != 0) glDeleteTextures(1, &depthTexture_);
  if (depthArray_ != 0) glDeleteVertexArrays(1, &depthArray_);
  if (depthProgram_ != 0) glDeleteProgram(depthProgram_);
  if (blitFramebuffer_ != 0) glDeleteFramebuffers(1, &blitFramebuffer_);
  if (vertexBuffer_ != 0) glDeleteBuffers(1, &vertexBuffer_);
  if (indexBuffer_ != 0) glDeleteBuffers(1, &indexBuffer_);
  if (vertexArray_ != 0) glDeleteVertexArrays(1, &vertexArray_);
  for (const Program& program : programs_) {
    if (program.name != 0) glDeleteProgram(program.name);
  }
}

// `features` is a sum of Feature bits and also the slot in programs_: textured, modulated and
// discarding clear fragments is 1 + 4 + 8 = 13. On failure it returns null and leaves the slot
// empty, so the next request tries to build again.
const GlRenderer::Program* GlRenderer::ProgramFor(int features, std::string* error) {
  Program& program = programs_[static_cast<std::size_t>(features)];
  if (program.name != 0) return &program;
  std::string defines = VersionHeader(es_);
  if ((features & kTextured) != 0) defines += "#define TEXTURED\n";
  if ((features & kClip) != 0) defines += "#define CLIP\n";
  if ((features & kModulate) != 0) defines += "#define MODULATE\n";
  if ((features & kDiscardClear) != 0) defines += "#define DISCARD_CLEAR\n";
  if ((features & kOpaque) != 0) defines += "#define OPAQUE\n";
  const GLuint name = BuildProgram(defines, kVertexShader, kFragmentShader, error);
  if (name == 0) return nullptr;
  program.name = name;
  // A uniform that a variant does not use has location -1, and OpenGL ignores values set there.
  // Render can thus set the tint and clip area for every draw without checking the features.
  program.uLocalToView = glGetUniformLocation(name, "uLocalToView");
  program.uProjection = glGetUniformLocation(name, "uProjection");
  program.uPerspective = glGetUniformLocation(name, "uPerspective");
  program.uUvTransform = glGetUniformLocation(name, "uUvTransform");
  program.uTint = glGetUniformLocation(name, "uTint");
  program.uClipArea = glGetUniformLocation(name, "uClipArea");
  program.uTexture = glGetUniformLocation(name, "uTexture");
  // glUniform1i acts on the program in use, hence the switch. The sampler keeps unit 0 from then
  // on, so Render need not set it per draw.
  glUseProgram(name);
  glUniform1i(program.uTexture, 0);
  return &program;
}

// Leaves the texture bound on the active unit, which Render has set to 0, the unit the samplers
// read. Entries are keyed by instance id and hold no pointer to the texture, so they can outlive
// it until DropUnusedTextures removes them.
unsigned GlRenderer::TextureFor(const Texture2D& texture) {
  TextureEntry& entry = textures_[texture.GetInstanceID()];
  entry.lastUsed = frame_;
  if (entry.name == 0) glGenTextures(1, &entry.name);
  glBindTexture(GL_TEXTURE_2D, entry.name);
  // A new entry has version 0, while a texture at version 0 looks for 1, so the first use always
  // uploads. After that only a new version or size does.
  if (entry.version != texture.version() + 1 || entry.width != texture.width() || entry.height != texture.height()) {
    // Rows bottom first, as the texture keeps them and as OpenGL reads them.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture.GetPixels32().data());
    entry.version = texture.version() + 1;  // 0 stays "never uploaded"
    entry.width = texture.width();
    entry.height = texture.height();
  }
  // The entry starts with filter -1, so the first use always sets it. That matters because only
  // level 0 is uploaded: OpenGL's default minifying filter expects mipmaps and would leave the
  // texture incomplete.
  const int filter = texture.filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
  if (entry.filter != filter) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    entry.filter = filter;
  }
  const int wrap = texture.wrapMode == TextureWrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
  if (entry.wrap != wrap) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    entry.wrap = wrap;
  }
  return entry.name;
}

void GlRenderer::DropUnusedTextures() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    // The sweep runs every 64th frame, so removal can come later than the limit: a texture last
    // used in frame 10 is over it from frame 611 and goes in frame 640. If it is drawn again,
    // TextureFor uploads it afresh.
    if (frame_ - it->second.lastUsed > kTextureIdleFrames) {
      glDeleteTextures(1, &it->second.name);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

void GlRenderer::Render(const DrawList& list, unsigned framebuffer) {
  // Counted up before anything is drawn, so the textures used below are stamped with this frame's
  // number.
  ++frame_;
  // Every mesh of the frame goes into one vertex and one index buffer, each mesh once.
  vertices_.clear();
  indices_.clear();
  meshBase_.clear();
  commandFirstIndex_.resize(list.commands().size());
  commandWhite_.resize(list.commands().size());
  const auto& lit = list.litColors();
  for (std::size_t i = 0; i < list.commands().size(); ++i) {
    const DrawCommand& command = list.commands()[i];
    const Mesh& mesh = *command.mesh;
    // Says where the vertex colours come from: -2 for white, -1 for the mesh's own, otherwise an
    // offset into the lit colours. It is part of the key, so a mesh drawn with two lit sets is
    // stored twice, while commands with the same source share one copy.
    const int colours = !command.material.vertexColors ? -2 : command.litColorsOffset >= 0 ? command.litColorsOffset : -1;
    // The base is the vertex count before this mesh is appended, and it shifts the mesh's indices:
    // after a mesh of 4 vertices the next has base 4, and its index 2 becomes 6. White starts true
    // and falls at the first vertex that is not opaque white.
    auto [it, added] = meshBase_.try_emplace(VertexSource{&mesh, colours},
                                             MeshRange{static_cast<std::uint32_t>(vertices_.size()), true});
    if (added) {
      const auto& positions = mesh.vertices();
      const auto& uvs = mesh.uv();
      const auto& own = mesh.colors32();
      for (std::size_t k = 0; k < positions.size(); ++k) {
        const Vector2 uv = uvs.empty() ? Vector2(0.0f, 0.0f) : uvs[k];
        Color32 c(255, 255, 255, 255);
        if (colours >= 0) {
          // Vertex k takes the lit colour at the offset plus k, so the set must hold one colour
          // for each of the mesh's vertices, in the same order.
          c = lit[static_cast<std::size_t>(colours) + k];
        } else if (colours == -1 && !own.empty()) {
          c = own[k];
        }
        vertices_.push_back(Vertex{positions[k].x, positions[k].y, positions[k].z, uv.x, uv.y, c.r, c.g, c.b, c.a});
        if (c.r != 255 || c.g != 255 || c.b != 255 || c.a != 255) it->second.white = false;
      }
    }
    commandFirstIndex_[i] = static_cast<std::uint32_t>(indices_.size());
    const std::uint32_t base = it->second.base;
    commandWhite_[i] = it->second.white;
    const auto triangles = mesh.GetTriangles(command.subMesh);
    if (!command.cullBack) {
      for (const int index : triangles) indices_.push_back(base + static_cast<std::uint32_t>(index));
      continue;
    }
    // The software renderer's cull test, on the same view-space corners.
    const bool orthographic = PassOf(list, i).orthographic;
    // OpenGL's own culling is switched off below, so facing is decided only here, per command,
    // because it depends on the command's transform. Indices left over after the last whole
    // triangle are dropped.
    const auto& positions = mesh.vertices();
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
      const Vector3 a = command.localToView.MultiplyPoint3x4(positions[static_cast<std::size_t>(triangles[t])]);
      const Vector3 b = command.localToView.MultiplyPoint3x4(positions[static_cast<std::size_t>(triangles[t + 1])]);
      const Vector3 c = command.localToView.MultiplyPoint3x4(positions[static_cast<std::size_t>(triangles[t + 2])]);
      if (FacesAway(a, b, c, orthographic)) continue;
      for (std::size_t j = 0; j < 3; ++j) indices_.push_back(base + static_cast<std::uint32_t>(triangles[t + j]));
    }
  }

  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
               GL_STREAM_DRAW);
  // This fills the buffer recorded in the vertex array, so the array has to be bound first.
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(std::uint32_t)),
               indices_.data(), GL_STREAM_DRAW);
  glActiveTexture(GL_TEXTURE0);

  // The frame starts opaque black with empty depth, as the software renderer's.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_CULL_FACE);
  glViewport(0, 0, list.width(), list.height());
  // glClear obeys the scissor and the write masks, so they are opened before it; otherwise a mask
  // left off by earlier calls would keep old pixels.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Colour blends by the source alpha; the screen's own alpha stays opaque.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);

  bool depthWritten = false;
  for (const RenderPass& pass : list.passes()) {
    // The scissor rounds outward and is clamped to the frame, while the viewport below is neither
    // clamped nor widened. A pass at x -10 and 100 wide in a frame of 64 is cut to 0..64 but keeps
    // its full 100-pixel scale.
    const int x0 = std::clamp(static_cast<int>(std::floor(pass.x)), 0, list.width());
    const int x1 = std::clamp(static_cast<int>(std::ceil(pass.x + pass.width)), 0, list.width());
    const int y0 = std::clamp(static_cast<int>(std::floor(pass.y)), 0, list.height());
    const int y1 = std::clamp(static_cast<int>(std::ceil(pass.y + pass.height)), 0, list.height());
    // A pass with no pixel in the frame is skipped whole: its clears, its draws and its camera's
    // added work.
    if (x0 >= x1 || y0 >= y1) continue;
    glEnable(GL_SCISSOR_TEST);
    glScissor(x0, y0, x1 - x0, y1 - y0);
    glViewport(static_cast<GLint>(std::lround(pass.x)), static_cast<GLint>(std::lround(pass.y)),
               static_cast<GLsizei>(std::lround(pass.width)), static_cast<GLsizei>(std::lround(pass.height)));
    GLbitfield clear = 0;
    if (pass.clearColor) {
      glClearColor(pass.background.r / 255.0f, pass.background.g / 255.0f, pass.background.b / 255.0f, 1.0f);
      clear |= GL_COLOR_BUFFER_BIT;
    }
    if (pass.clearDepth) {
      // An earlier draw may have turned depth writes off, and glClear would then leave the depth
      // untouched.
      glDepthMask(GL_TRUE);
      clear |= GL_DEPTH_BUFFER_BIT;
      depthWritten = false;
    }
    // The scissor is on, so this clears the pass's rectangle and leaves the rest of the frame
    // alone.
    if (clear != 0) glClear(clear);

    for (int c = 0; c < pass.commandCount; ++c) {
      const std::size_t index = static_cast<std::size_t>(pass.firstCommand + c);
      const DrawCommand& command = list.commands()[index];
      const DrawMaterial& m = command.material;
      const std::size_t first = commandFirstIndex_[index];
      // A command's indices run up to the next command's start. With starts 0, 6, 6 and 9 indices
      // in all, the first command draws 0..6, the second nothing, because all its triangles were
      // culled or it had none, and the third 6..9.
      const std::size_t end = index + 1 < commandFirstIndex_.size() ? commandFirstIndex_[index + 1] : indices_.size();
      if (end <= first) continue;
      const bool textured = m.texture != nullptr && m.texture->width() > 0 && m.texture->height() > 0;
      // If both the vertex colours and the tint are white, their product changes nothing, so the
      // draw can use a program without the multiplication.
      const bool white = commandWhite_[index] && m.tint == Color(1.0f, 1.0f, 1.0f, 1.0f);
      // An untextured, unclipped white draw without blending gives 16; a textured, tinted, blended
      // one that writes no depth gives 1 + 4 = 5. Draws that do not blend force alpha to 1, which
      // keeps the screen opaque.
      const int features = (textured ? kTextured : 0) | (m.clipArea ? kClip : 0) | (white ? 0 : kModulate) |
                           (m.blend && m.writeDepth ? kDiscardClear : 0) | (m.blend ? 0 : kOpaque);
      const Program* program = ProgramFor(features, nullptr);
      if (program == nullptr) continue;
      glUseProgram(program->name);
      glUniform4f(program->uProjection, pass.scaleX, pass.scaleY, pass.nearPlane, pass.farPlane);
      glUniform1i(program->uPerspective, pass.orthographic ? 0 : 1);
      // Sent untransposed, so the matrix's sixteen floats must lie together from m00, column by
      // column.
      glUniformMatrix4fv(program->uLocalToView, 1, GL_FALSE, &command.localToView.m00);
      if (m.uvTransform) {
        glUniform4f(program->uUvTransform, m.uvScale.x, m.uvScale.y, m.uvOffset.x, m.uvOffset.y);
      } else {
        glUniform4f(program->uUvTransform, 1.0f, 1.0f, 0.0f, 0.0f);
      }
      glUniform4f(program->uTint, m.tint.r, m.tint.g, m.tint.b, m.tint.a);
      glUniform4f(program->uClipArea, m.clipScale.x, m.clipScale.y, m.clipOffset.x, m.clipOffset.y);
      if (textured) TextureFor(*m.texture);
      if (m.blend) {
        glEnable(GL_BLEND);
      } else {
        glDisable(GL_BLEND);
      }
      glDepthMask(m.writeDepth ? GL_TRUE : GL_FALSE);
      // Until something writes depth every test passes: a draw that writes none skips it.
      if (m.writeDepth || depthWritten) {
        // OpenGL writes depth only while the depth test is enabled. A draw that writes depth but
        // should not be tested therefore keeps it on, with GL_ALWAYS as its comparison.
        glEnable(GL_DEPTH_TEST);
      } else {
        glDisable(GL_DEPTH_TEST);
      }
      depthWritten = depthWritten || m.writeDepth;
      glDepthFunc(m.depthTest ? GL_LEQUAL : GL_ALWAYS);
      // The last argument is a byte offset into the index buffer, not an index: first index 6
      // means byte 24.
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(end - first), GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(first * sizeof(std::uint32_t)));
      ++drawCalls_;
    }
    if (pass.camera != nullptr && CommandBufferRunner::HasWork(*pass.camera)) {
      if (RunCameraExtras(list, pass, framebuffer)) depthWritten = true;
      // The camera's work may leave other bindings behind, so those set once per frame are
      // restored here. Scissor, viewport, program, blending and depth state are set again by each
      // pass or draw.
      glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
      glBindVertexArray(vertexArray_);
      glActiveTexture(GL_TEXTURE0);
    }
  }
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
  if (frame_ % 64 == 0) DropUnusedTextures();
}

void GlRenderer::ReadPixels(unsigned framebuffer, int width, int height, Image& out) const {
  out.Resize(width, height);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.bytes());
  // OpenGL hands rows bottom first; the image keeps the top row first.
  std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 4);
  // Rows are swapped in place from both ends. With a height of 5, rows 0 and 4 and rows 1 and 3
  // change places, and the middle row 2 stays.
  for (int y = 0; y < height / 2; ++y) {
    std::uint8_t* a = out.bytes() + static_cast<std::size_t>(y) * row.size();
    std::uint8_t* b = out.bytes() + static_cast<std::size_t>(height - 1 - y) * row.size();
    std::memcpy(row.data(), a, row.size());
    std::memcpy(a, b, row.size());
    std::memcpy(b, row.data(), row.size());
  }
}

// Leaves blitFramebuffer_ bound for reading with the new picture attached, and both callers blit
// from it straight afterwards. Storage is specified anew on each call, so the frame's size may
// change between calls.
void GlRenderer::UploadBlitTexture(const Image& frame) {
  if (blitTexture_ == 0) {
    glGenTextures(1, &blitTexture_);
    glGenFramebuffers(1, &blitFramebuffer_);
  }
  glBindTexture(GL_TEXTURE_2D, blitTexture_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, frame.width(), frame.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, frame.bytes());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, blitFramebuffer_);
  glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, blitTexture_, 0);
}

void GlRenderer::DrawImage(const Image& frame, unsigned framebuffer, int width, int height) {
  if (frame.empty()) return;
  UploadBlitTexture(frame);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
  // A blit is cut by the scissor rectangle, so one left on would hide part of the picture.
  glDisable(GL_SCISSOR_TEST);
  // The image's first row is its top one: turned over on the way.
  glBlitFramebuffer(0, 0, frame.width(), frame.height(), 0, height, width, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

// Reads colour and depth back, runs the camera's work on those copies, then writes back the pass's
// rectangle. The whole frame is read, but pixels outside the rectangle keep an empty depth and are
// not copied back. The rectangle is computed as in Render, so both cover the same pixels.
bool GlRenderer::RunCameraExtras(const DrawList& list, const RenderPass& pass, unsigned framebuffer) {
  const int w = list.width(), h = list.height();
  const int x0 = std::clamp(static_cast<int>(std::floor(pass.x)), 0, w);
  const int x1 = std::clamp(static_cast<int>(std::ceil(pass.x + pass.width)), 0, w);
  const int y0 = std::clamp(static_cast<int>(std::floor(pass.y)), 0, h);
  const int y1 = std::clamp(static_cast<int>(std::ceil(pass.y + pass.height)), 0, h);
  ReadPixels(framebuffer, w, h, extrasFrame_);
  const std::size_t size = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  extrasDepth_.assign(size, kNoDepth);
  // OpenGL ES reads no depth back: there the work sees an empty depth and leaves it be.
  if (!es_) {
    readDepth_.resize(size);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, w, h, GL_DEPTH_COMPONENT, GL_FLOAT, readDepth_.data());
    for (int gy = y0; gy < y1; ++gy) {
      for (int x = x0; x < x1; ++x) {
        // OpenGL's row gy becomes row h - 1 - gy, counted from the top: in a frame 100 high, row 0
        // lands in row 99.
        extrasDepth_[static_cast<std::size_t>(h - 1 - gy) * w + x] = ToDistance(readDepth_[static_cast<std::size_t>(gy) * w + x], pass);
      }
    }
    // Kept so that changes can be found after the work, first for the frame as a whole and then
    // pixel by pixel in WriteDepth.
    extrasDepthBefore_ = extrasDepth_;
  }
  if (extrasRasterizer_ == nullptr) extrasRasterizer_ = std::make_unique<SoftwareRenderer>(1);
  CommandBufferRunner(*pass.camera, pass, extrasFrame_, extrasDepth_, *extrasRasterizer_).RunAll();
  ++cameraExtrasRun_;

  // The viewport's picture goes back; the uploaded image's rows run top first.
  UploadBlitTexture(extrasFrame_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
  glDisable(GL_SCISSOR_TEST);
  // The source rows run backwards because the upload is top row first. With h = 100 and rows
  // 10..30, it reads from 90 down to 70, so image row 89 lands in OpenGL's row 10. Both rectangles
  // are the same size, so nothing is scaled.
  glBlitFramebuffer(x0, h - y0, x1, h - y1, x0, y0, x1, y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  if (es_ || extrasDepth_ == extrasDepthBefore_) return false;
  WriteDepth(extrasDepth_, pass, w, h, x0, y0, x1, y1, framebuffer);
  return true;
}

// Works only right after RunCameraExtras has filled readDepth_ and extrasDepthBefore_ for the same
// frame size, since both are compared or copied here.
void GlRenderer::WriteDepth(const std::vector<float>& distances, const RenderPass& pass, int width, int height,
                            int x0, int y0, int x1, int y1, unsigned framebuffer) {
  if (x0 >= x1 || y0 >= y1) return;
  if (depthProgram_ == 0) {
    depthProgram_ = BuildProgram(VersionHeader(es_), kDepthVertexShader, kDepthFragmentShader, nullptr);
    if (depthProgram_ == 0) return;
    // The triangle's corners come from gl_VertexID and no attributes are read, but a core profile
    // context still needs a vertex array bound to draw.
    glGenVertexArrays(1, &depthArray_);
    glGenTextures(1, &depthTexture_);
    glBindTexture(GL_TEXTURE_2D, depthTexture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glUseProgram(depthProgram_);
    glUniform1i(glGetUniformLocation(depthProgram_, "uDepth"), 0);
    uDepthOrigin_ = glGetUniformLocation(depthProgram_, "uDepthOrigin");
  }
  // The region bottom row first; what the work left alone keeps the depth read back.
  const int rw = x1 - x0, rh = y1 - y0;
  std::vector<float> window(static_cast<std::size_t>(rw) * static_cast<std::size_t>(rh));
  for (int gy = y0; gy < y1; ++gy) {
    for (int x = x0; x < x1; ++x) {
      const std::size_t from = static_cast<std::size_t>(height - 1 - gy) * width + x;
      // Unchanged pixels take the exact depth read back. Converting their distance instead would
      // push them farther by the slack, and more each time a camera's work ran.
      window[static_cast<std::size_t>(gy - y0) * rw + (x - x0)] =
          distances[from] == extrasDepthBefore_[from] ? readDepth_[static_cast<std::size_t>(gy) * width + x]
                                                      : ToWindowDepth(distances[from], pass);
    }
  }
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, depthTexture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // One 32-bit float per pixel, so the depths reach the shader without being rounded to a coarser
  // format.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R32F, rw, rh, 0, GL_RED, GL_FLOAT, window.data());
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, width, height);
  glEnable(GL_SCISSOR_TEST);
  glScissor(x0, y0, rw, rh);
  // The shader also outputs a colour, which must not reach the picture.
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  // Every fragment must pass, as the work may have moved a pixel's depth farther as well as
  // nearer.
  glDepthFunc(GL_ALWAYS);
  glDepthMask(GL_TRUE);
  glUseProgram(depthProgram_);
  glUniform2i(uDepthOrigin_, x0, y0);
  glBindVertexArray(depthArray_);
  // Vertices 0, 1 and 2 fall at (-1, -1), (3, -1) and (-1, 3), a triangle that covers the whole
  // viewport; the scissor cuts it to the region the texture holds.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  // Render sets the colour mask only once, at the start of the frame, so without this the later
  // passes would draw no colour.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDisable(GL_SCISSOR_TEST);
}

}  // namespace engine
