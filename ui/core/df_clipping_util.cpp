/*
 * Cuts triangles against a set of planes and appends what remains to another buffer. Clip moves
 * each source triangle into world space, then passes its pieces through the planes one after
 * another, each plane reading the pieces the previous one left. ClipTriangle does a single cut and
 * yields zero, one or two triangles, with texture coordinates and colours interpolated at the new
 * corners. The two staging lists are shared by all calls and hold one source triangle's pieces at
 * a time.
 */
#include "ui/core/df_clipping_util.h"

#include <cmath>

#include "engine/debug.h"
#include "engine/math/mathf.h"

namespace {

// Ping-pong staging of the pieces of one source triangle while it is cut plane by plane.
// Shared and reused: clipping runs on the main thread only.
struct Staging {
  // The pieces the next plane has to cut; after the last plane, the finished result.
  std::vector<dfClipTriangle> current;
  std::vector<dfClipTriangle> next;
};

Staging& GetStaging() {
  // Kept for the life of the program, so the lists reuse their memory from one triangle and one
  // call to the next.
  static auto* staging = new Staging();
  return *staging;
}

bool IndexIn(int index, int count) { return index >= 0 && index < count; }

float SignedDistance(const engine::Plane& plane, const engine::Vector3& point) {
  return plane.distance() + engine::Vector3::Dot(plane.normal(), point);
}

// Where the edge start -> end meets the plane, and the factor along the edge.
engine::Vector3 Crossing(const engine::Plane& plane, const engine::Vector3& start, const engine::Vector3& end,
                         float& t) {
  // The direction has unit length, so enter is a distance and t is that distance as a fraction of
  // the edge. For the plane x = 0 with normal (1, 0, 0), an edge from x = 2 to x = -2 gives a
  // divisor of -1, enter 2 and t = 2 / 4 = 0.5. An edge almost parallel to the plane keeps enter
  // at 0 and yields its start, which avoids dividing by nearly zero.
  const engine::Vector3 edge = end - start;
  const float length = edge.magnitude();
  const engine::Vector3 direction = edge.normalized();
  const float divisor = engine::Vector3::Dot(direction, plane.normal());
  float enter = 0.0f;
  if (std::fabs(divisor) > 1e-6f) enter = (-engine::Vector3::Dot(start, plane.normal()) - plane.distance()) / divisor;
  t = length > 0.0f ? enter / length : 0.0f;
  return start + direction * enter;
}

}  // namespace

void dfClipTriangle::CopyTo(dfRenderData& destination) const {
  // Taken before the vertices are added: with 4 vertices already there, the new indices are 4, 5
  // and 6.
  const int base = destination.Vertices.Count();
  destination.Vertices.Add(Vertices[0], Vertices[1], Vertices[2]);
  destination.UV.Add(UV[0], UV[1], UV[2]);
  destination.Colors.Add(Colors[0], Colors[1], Colors[2]);
  destination.Triangles.Add(base, base + 1, base + 2);
}

void dfClippingUtil::Clip(const dfList<engine::Plane>& planes, const dfRenderData& source,
                          dfRenderData& destination) {
  Clip(std::span<const engine::Plane>(planes.Items(), static_cast<std::size_t>(planes.Count())), source, destination);
}

void dfClippingUtil::Clip(std::span<const engine::Plane> planes, const dfRenderData& source,
                          dfRenderData& destination) {
  if (&source == &destination) {
    // The destination grows while the source is read: the arrays would move under us.
    engine::Debug::LogError("dfClippingUtil: a buffer cannot be clipped into itself");
    return;
  }
  // A starting size, not a bound: corners are not shared in the output, so a quad of 4 vertices
  // and two triangles appends 6 even when uncut.
  destination.EnsureCapacity(destination.Vertices.Count() + source.Vertices.Count());
  const int indexCount = source.Triangles.Count();
  const int vertexCount = source.Vertices.Count();
  const int uvCount = source.UV.Count();
  const int colorCount = source.Colors.Count();
  const engine::Vector3* vertices = source.Vertices.Items();
  const engine::Vector2* uvs = source.UV.Items();
  const engine::Color32* colors = source.Colors.Items();
  const int* indices = source.Triangles.Items();
  // Corners are transformed before any cut, so the planes must be given in world space.
  const engine::Matrix4x4 matrix = source.Transform;
  Staging& staging = GetStaging();

  // Indices left over after the last full group of three are ignored: of 7 indices, the seventh is
  // never read.
  for (int i = 0; i + 2 < indexCount; i += 3) {
    // A triangle that names a vertex the buffer does not have is dropped; a vertex
    // without a texture coordinate or colour gets (0, 0) and white, so the output's
    // streams always match.
    if (!IndexIn(indices[i], vertexCount) || !IndexIn(indices[i + 1], vertexCount) ||
        !IndexIn(indices[i + 2], vertexCount)) {
      continue;
    }
    staging.current.resize(1);
    dfClipTriangle& first = staging.current[0];
    for (int j = 0; j < 3; ++j) {
      const int v = indices[i + j];
      first.Vertices[static_cast<std::size_t>(j)] = matrix.MultiplyPoint(vertices[v]);
      first.UV[static_cast<std::size_t>(j)] = v < uvCount ? uvs[v] : engine::Vector2{};
      first.Colors[static_cast<std::size_t>(j)] = v < colorCount ? colors[v] : engine::Color32(255, 255, 255, 255);
    }
    for (const engine::Plane& plane : planes) {
      // Each piece yields at most two.
      staging.next.resize(staging.current.size() * 2);
      int written = 0;
      // The running count is also the next free slot, so pieces stay packed; the doubled size
      // leaves ClipTriangle the two entries it requires.
      for (const dfClipTriangle& piece : staging.current) written += ClipTriangle(plane, piece, staging.next, written);
      staging.next.resize(static_cast<std::size_t>(written));
      staging.current.swap(staging.next);
      // Nothing is left to cut, so the remaining planes are skipped and the copy below appends
      // nothing.
      if (staging.current.empty()) break;
    }
    for (const dfClipTriangle& piece : staging.current) piece.CopyTo(destination);
  }
}

int dfClippingUtil::ClipTriangle(const engine::Plane& plane, const dfClipTriangle& triangle,
                                 std::span<dfClipTriangle> destination, int destinationIndex) {
  int inside[3];
  int insideCount = 0;
  // Holds the last outside corner found, and is used only when two corners are inside, where it is
  // the only one.
  int outside = 0;
  for (int i = 0; i < 3; ++i) {
    if (SignedDistance(plane, triangle.Vertices[static_cast<std::size_t>(i)]) > 0.0f) inside[insideCount++] = i;
    else outside = i;
  }
  if (insideCount == 0) return 0;
  dfClipTriangle& out = destination[static_cast<std::size_t>(destinationIndex)];
  if (insideCount == 3) {
    triangle.CopyTo(out);
    return 1;
  }
  const auto& v = triangle.Vertices;
  const auto& uv = triangle.UV;
  const auto& c = triangle.Colors;
  if (insideCount == 1) {
    // The other two corners are taken in cyclic order (a = 2 gives b = 0 and cc = 1), so the
    // smaller triangle keeps the winding of the original.
    const std::size_t a = static_cast<std::size_t>(inside[0]), b = (a + 1) % 3, cc = (a + 2) % 3;
    float tP = 0.0f, tQ = 0.0f;
    const engine::Vector3 p = Crossing(plane, v[a], v[b], tP);
    const engine::Vector3 q = Crossing(plane, v[a], v[cc], tQ);
    dfClipTriangle piece;
    piece.Vertices = {v[a], p, q};
    piece.UV = {uv[a], engine::Vector2::Lerp(uv[a], uv[b], tP), engine::Vector2::Lerp(uv[a], uv[cc], tQ)};
    piece.Colors = {c[a], engine::Color32::Lerp(c[a], c[b], tP), engine::Color32::Lerp(c[a], c[cc], tQ)};
    out = piece;
    return 1;
  }
  // Cutting off one corner leaves the quad p, b, cc, q. It is split along the line from b to q,
  // and in both halves a new point stands where the outside corner was, which preserves the
  // winding.
  const std::size_t o = static_cast<std::size_t>(outside), b = (o + 1) % 3, cc = (o + 2) % 3;
  float tP = 0.0f, tQ = 0.0f;
  const engine::Vector3 p = Crossing(plane, v[o], v[b], tP);
  const engine::Vector3 q = Crossing(plane, v[o], v[cc], tQ);
  const engine::Vector2 uvP = engine::Vector2::Lerp(uv[o], uv[b], tP);
  const engine::Vector2 uvQ = engine::Vector2::Lerp(uv[o], uv[cc], tQ);
  const engine::Color32 cP = engine::Color32::Lerp(c[o], c[b], tP);
  const engine::Color32 cQ = engine::Color32::Lerp(c[o], c[cc], tQ);
  dfClipTriangle first;
  first.Vertices = {p, v[b], q};
  first.UV = {uvP, uv[b], uvQ};
  first.Colors = {cP, c[b], cQ};
  dfClipTriangle second;
  second.Vertices = {q, v[b], v[cc]};
  second.UV = {uvQ, uv[b], uv[cc]};
  second.Colors = {cQ, c[b], c[cc]};
  // Written only after both pieces are complete, so the input is no longer needed even if it lies
  // in the destination.
  out = first;
  destination[static_cast<std::size_t>(destinationIndex) + 1] = second;
  return 2;
}
