/*
 * Turns the scene's cameras and renderers into draw commands, and skips that work while nothing it
 * reads has changed. Each frame, everything the drawing depends on is flattened into a list of
 * numbers; if it equals the previous list, the stored commands are handed out again. Otherwise the
 * cameras are drawn in turn, each filling the shared triangle batch with the meshes and sprites it
 * can see, then flushing it into the stored commands. Any new input to the drawing must therefore
 * also go into the key, or its changes will not appear on screen.
 */
#include "platform/desktop/world_renderer.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/layer_mask.h"
#include "platform/engine/resources.h"

namespace desktop {

using engine::Vector2;
using engine::Vector3;

namespace {

// Glyph sprites are rendered once at this size and scaled by the geometry.
constexpr int kGlyphPixels = 128;

// Clamps first, so overbright colours stay at 255 instead of wrapping; adding 0.5 rounds to
// nearest, so 0.5 becomes 128.
Uint8 Byte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// A transform read once per renderer rather than once per vertex. Points are scaled, then rotated,
// then moved: with scale 2, no rotation and position (5, 0, 0), local (1, 0, 0) lands at (7, 0,
// 0).
struct Placement {
  Vector3 position;
  engine::Quaternion rotation;
  Vector3 scale;
  Vector3 Point(Vector3 local) const { return position + rotation * Vector3::Scale(scale, local); }
};

Placement PlacementOf(engine::Transform* t) { return {t->position(), t->rotation(), t->lossyScale()}; }

// Negative sorting orders mark the ground (board, its squares, highlights on them): drawn in
// order before everything that stands on it. The rest is sorted by depth.
int Layer(const engine::Renderer& r) { return r.sortingOrder() < 0 ? r.sortingOrder() : 0; }

}  // namespace

// The text renderer is held by reference and must outlive this object.
WorldRenderer::WorldRenderer(SDL_Renderer* renderer, TextRenderer& text)
    : renderer_(renderer), text_(text), images_(renderer) {}

WorldRenderer::~WorldRenderer() = default;

void WorldRenderer::Draw(DrawCommands& out, int screenWidth, int screenHeight) {
  // The scene's sun, when it has one, lights the models from its forward axis.
  if (engine::GameObject* sun = engine::GameObject::Find("Directional Light")) light_.direction = sun->transform()->forward();
  // The key includes the light's direction, so it can only be built once the sun has been read.
  BuildKey(key_, screenWidth, screenHeight);
  if (!haveLast_ || key_ != lastKey_) {
    lastTriangles_ = 0;
    last_.Clear();
    // Refilled by TextureFor while the cameras draw; a glyph used by several sprites or cameras is
    // listed once per use.
    glyphs_.clear();
    for (engine::Camera* camera : engine::Camera::allCameras()) DrawCamera(last_, *camera, screenHeight);
    // Swapping keeps both buffers' storage, so the next key is built without copying this one.
    std::swap(key_, lastKey_);
    haveLast_ = true;
  } else {
    // The arguments must match those in TextureFor, so that the request is for the very texture
    // the stored commands point to.
    for (const std::string& g : glyphs_) text_.Render(g, kGlyphPixels, 0, TextAlign::Center);
  }
  out.Append(last_);
}

namespace {

// Appends values to a key as raw 64-bit numbers. Integers, enums and bools are cast by the caller,
// because a plain int would be ambiguous between the integer and float overloads.
struct KeyWriter {
  std::vector<std::uint64_t>& key;
  void Add(std::uint64_t v) { key.push_back(v); }
  void Add(const void* p) { key.push_back(reinterpret_cast<std::uintptr_t>(p)); }
  // Compares by bits, not by value: a NaN equals itself and so does not force a redraw each frame,
  // while 0 and -0 count as different, which costs one redraw at most.
  void Add(float f) { key.push_back(std::bit_cast<std::uint32_t>(f)); }
  void Add(Vector3 v) { Add(v.x), Add(v.y), Add(v.z); }
  void Add(engine::Quaternion q) { Add(q.x), Add(q.y), Add(q.z), Add(q.w); }
  void Add(engine::Color c) { Add(c.r), Add(c.g), Add(c.b), Add(c.a); }
  void Add(engine::Rect r) { Add(r.x), Add(r.y), Add(r.width), Add(r.height); }
  void Add(const std::string& s) { Add(static_cast<std::uint64_t>(std::hash<std::string>{}(s))), Add(static_cast<std::uint64_t>(s.size())); }
  // Only the storage address and length are recorded, so editing elements in place goes unnoticed.
  template <class T>
  void AddVector(const std::vector<T>& v) { Add(v.data()), Add(static_cast<std::uint64_t>(v.size())); }
};

}  // namespace

// Cameras and renderers are written in the order they are drawn, so a mere change of order also
// changes the key.
void WorldRenderer::BuildKey(std::vector<std::uint64_t>& key, int screenWidth, int screenHeight) const {
  key.clear();
  KeyWriter k{key};
  k.Add(static_cast<std::uint64_t>(screenWidth)), k.Add(static_cast<std::uint64_t>(screenHeight));
  k.Add(light_.direction), k.Add(light_.intensity), k.Add(light_.ambient);
  int layers = 0;
  for (engine::Camera* c : engine::Camera::allCameras()) {
    k.Add(c), k.Add(c->transform()->position()), k.Add(c->transform()->rotation()), k.Add(c->pixelRect());
    k.Add(c->fieldOfView()), k.Add(static_cast<std::uint64_t>(c->orthographic())), k.Add(c->orthographicSize());
    k.Add(c->nearClipPlane()), k.Add(c->farClipPlane()), k.Add(static_cast<std::uint64_t>(c->clearFlags()));
    k.Add(c->backgroundColor()), k.Add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(c->cullingMask())));
    // The union of all camera masks: a renderer that no camera shows is left out below, and its
    // movements do not cause a redraw.
    layers |= c->cullingMask();
  }
  for (engine::Renderer* r : engine::InstanceList<engine::Renderer>::all()) {
    if (!r->isVisible() || !engine::LayerMask::Contains(layers, r->gameObject()->layer())) continue;
    engine::Transform* t = r->transform();
    k.Add(r), k.Add(static_cast<std::uint64_t>(r->gameObject()->layer())), k.Add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(r->sortingOrder())));
    k.Add(t->position()), k.Add(t->rotation()), k.Add(t->lossyScale());
    auto material = r->sharedMaterial();
    k.Add(material.get());
    if (material) k.Add(material->color());
    if (auto* m = dynamic_cast<engine::MeshRenderer*>(r)) {
      // Meshes are built once, when their scene is made: their storage stands for their content.
      engine::Mesh* mesh = m->mesh();
      k.Add(mesh);
      if (mesh) k.AddVector(mesh->vertices), k.AddVector(mesh->normals), k.AddVector(mesh->colors), k.AddVector(mesh->triangles);
    } else if (auto* s = dynamic_cast<engine::SpriteRenderer*>(r)) {
      const auto& sprite = s->sprite();
      k.Add(sprite.get()), k.Add(s->color()), k.Add(static_cast<std::uint64_t>(s->flipX() * 2 + s->flipY()));
      if (sprite) {
        engine::Bounds b = sprite->bounds();
        k.Add(b.center), k.Add(b.extents);
        k.Add(sprite->glyph() ? *sprite->glyph() : std::string("\x01"));
        k.Add(sprite->texture().get());
        if (sprite->texture()) k.Add(sprite->texture()->path());
      }
    }
  }
}

void WorldRenderer::DrawCamera(DrawCommands& out, engine::Camera& camera, int screenHeight) {
  engine::Rect px = camera.pixelRect();
  ViewCamera view;
  view.position = camera.transform()->position();
  view.rotation = camera.transform()->rotation();
  view.fieldOfView = camera.fieldOfView();
  view.orthographic = camera.orthographic();
  view.orthographicSize = camera.orthographicSize();
  view.nearClip = std::max(camera.nearClipPlane(), 0.01f);
  view.farClip = camera.farClipPlane();
  // Engine rectangles start at the bottom left, SDL's at the top left, so y is measured from the
  // rectangle's upper edge: on a 960 pixel screen, a camera with y 0 and height 480 gets viewport
  // y 480, the lower half.
  view.viewport = {static_cast<int>(px.x), screenHeight - static_cast<int>(px.y + px.height),
                   static_cast<int>(px.width), static_cast<int>(px.height)};
  // With other clear flags nothing is filled, and the camera draws over what earlier cameras left.
  // A skybox is shown as the plain background colour.
  if (camera.clearFlags() == engine::CameraClearFlags::SolidColor ||
      camera.clearFlags() == engine::CameraClearFlags::Skybox) {
    engine::Color bg = camera.backgroundColor();
    out.FillRect(view.viewport, {Byte(bg.r), Byte(bg.g), Byte(bg.b), 255}, SDL_BLENDMODE_NONE);
  }
  batch_.Begin(view, light_);
  int mask = camera.cullingMask();
  for (engine::Renderer* r : engine::InstanceList<engine::Renderer>::all()) {
    if (!r->isVisible() || !engine::LayerMask::Contains(mask, r->gameObject()->layer())) continue;
    if (auto* m = dynamic_cast<engine::MeshRenderer*>(r))
      AddMesh(*m);
    else if (auto* s = dynamic_cast<engine::SpriteRenderer*>(r))
      AddSprite(*s);
  }
  // Summed over the cameras; Draw resets it only when it rebuilds, so a reused frame keeps its
  // count.
  lastTriangles_ += batch_.size();
  out.SetClip(&view.viewport);
  batch_.Flush(out);
  out.SetClip(nullptr);
}

void WorldRenderer::AddMesh(engine::MeshRenderer& r) {
  engine::Mesh* mesh = r.mesh();
  if (!mesh || mesh->triangles.size() < 3) return;
  auto material = r.sharedMaterial();
  engine::Color base = material ? material->color() : engine::Color::white();
  if (base.a <= 0.001f) return;
  Placement place = PlacementOf(r.transform());
  const auto& v = mesh->vertices;
  const auto& n = mesh->normals;
  // Normals and colours count only when there is exactly one per vertex; otherwise they are
  // ignored as a whole.
  bool hasNormals = n.size() == v.size();
  bool hasColors = mesh->colors.size() == v.size();
  auto vertex = [&](int i) {
    WorldVertex w;
    w.position = place.Point(v[static_cast<std::size_t>(i)]);
    w.normal = hasNormals ? place.rotation * n[static_cast<std::size_t>(i)] : Vector3{};
    return w;
  };
  // One or two leftover indices are ignored: seven indices give the triangles starting at 0 and 3.
  for (std::size_t t = 0; t + 2 < mesh->triangles.size(); t += 3) {
    int a = mesh->triangles[t], b = mesh->triangles[t + 1], c = mesh->triangles[t + 2];
    int count = static_cast<int>(v.size());
    // A triangle with an index outside the vertex list is dropped, and the rest of the mesh is
    // still drawn.
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
    WorldVertex wa = vertex(a), wb = vertex(b), wc = vertex(c);
    // Without normals the triangle is shaded flat. The face normal comes from the placed corners,
    // so its direction depends on their winding.
    if (!hasNormals) {
      Vector3 face = Vector3::Cross(wb.position - wa.position, wc.position - wa.position).normalized();
      wa.normal = wb.normal = wc.normal = face;
    }
    engine::Color color = base;
    // The first corner's colour is used for the whole triangle; colours are not blended across it.
    if (hasColors) color = base * mesh->colors[static_cast<std::size_t>(a)];
    batch_.Add(wa, wb, wc, color, nullptr, true, 0, Layer(r));
  }
}

void WorldRenderer::AddSprite(engine::SpriteRenderer& r) {
  const auto& sprite = r.sprite();
  if (!sprite) return;
  engine::Color color = r.color();
  if (auto m = r.sharedMaterial()) color = color * m->color();
  if (color.a <= 0.001f) return;
  engine::Bounds b = sprite->bounds();
  Vector3 lo = b.min(), hi = b.max();
  int tw = 0, th = 0;
  SDL_Texture* tex = TextureFor(*sprite, tw, th);
  if (sprite->glyph()) {
    // A glyph without a texture draws nothing, whereas a picture sprite without one goes on as a
    // plain coloured rectangle.
    if (!tex) return;
    // Keep the glyph's own proportions inside the sprite's rectangle.
    float w = hi.x - lo.x, h = hi.y - lo.y;
    // The smaller ratio makes the glyph fit both ways: a 64 x 128 glyph in a 1 x 1 sprite gets
    // scale 1/128 and is drawn 0.5 wide and 1 high, centred.
    float scale = std::min(w / static_cast<float>(tw), h / static_cast<float>(th));
    Vector3 c = b.center;
    float hw = tw * scale / 2, hh = th * scale / 2;
    lo = {c.x - hw, c.y - hh, 0};
    hi = {c.x + hw, c.y + hh, 0};
  }
  float u0 = r.flipX() ? 1.0f : 0.0f, u1 = 1 - u0;
  float v0 = r.flipY() ? 0.0f : 1.0f, v1 = 1 - v0;  // v0: bottom edge
  Placement place = PlacementOf(r.transform());
  // Layer gives every order from 0 up the same layer, so this small offset is what tells them
  // apart: order 2 gives 0.001.
  float bias = static_cast<float>(r.sortingOrder()) * 0.0005f;
  // SDL maps textures linearly in screen space: a large picture seen at a slant is cut into
  // cells small enough that the error does not show.
  Vector3 size = Vector3::Scale(hi - lo, r.transform()->lossyScale());
  // A textured sprite 1 unit across gives 1 / 0.45 = 2.2, rounded up to 3 cells a side, or 18
  // triangles. The limit of 16 keeps huge sprites to 512.
  int cells = tex ? std::clamp(static_cast<int>(std::ceil(std::max(size.x, size.y) / 0.45f)), 1, 16) : 1;
  auto corner = [&](int i, int j) {
    float fx = static_cast<float>(i) / cells, fy = static_cast<float>(j) / cells;
    return WorldVertex{place.Point({lo.x + (hi.x - lo.x) * fx, lo.y + (hi.y - lo.y) * fy, 0}),
                       {},
                       {u0 + (u1 - u0) * fx, v0 + (v1 - v0) * fy}};
  };
  for (int i = 0; i < cells; ++i)
    for (int j = 0; j < cells; ++j) {
      WorldVertex bl = corner(i, j), tl = corner(i, j + 1), tr = corner(i + 1, j + 1), br = corner(i + 1, j);
      batch_.Add(bl, tl, tr, color, tex, false, bias, Layer(r));
      batch_.Add(bl, tr, br, color, tex, false, bias, Layer(r));
    }
}

// Width and height are written only when a texture is found, so the caller must initialise them.
SDL_Texture* WorldRenderer::TextureFor(const engine::Sprite& sprite, int& width, int& height) {
  if (sprite.glyph()) {
    RenderedText t = text_.Render(*sprite.glyph(), kGlyphPixels, 0, TextAlign::Center);
    glyphs_.push_back(*sprite.glyph());
    width = t.width;
    height = t.height;
    return t.texture;
  }
  const auto& texture = sprite.texture();
  if (!texture || texture->path().empty()) return nullptr;
  SDL_Texture* tex = images_.Get(texture->path());
  if (tex) SDL_QueryTexture(tex, nullptr, nullptr, &width, &height);
  return tex;
}

}  // namespace desktop
