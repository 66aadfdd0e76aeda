#include "platform/desktop/world_renderer.h"

#include <algorithm>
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

Uint8 Byte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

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

WorldRenderer::WorldRenderer(SDL_Renderer* renderer, TextRenderer& text)
    : renderer_(renderer), text_(text), images_(renderer) {}

WorldRenderer::~WorldRenderer() = default;

void WorldRenderer::Draw(int screenWidth, int screenHeight) {
  lastTriangles_ = 0;
  // The scene's sun, when it has one, lights the models from its forward axis.
  if (engine::GameObject* sun = engine::GameObject::Find("Directional Light")) light_.direction = sun->transform()->forward();
  for (engine::Camera* camera : engine::Camera::allCameras()) DrawCamera(*camera, screenWidth, screenHeight);
}

void WorldRenderer::DrawCamera(engine::Camera& camera, int screenWidth, int screenHeight) {
  engine::Rect px = camera.pixelRect();
  ViewCamera view;
  view.position = camera.transform()->position();
  view.rotation = camera.transform()->rotation();
  view.fieldOfView = camera.fieldOfView();
  view.orthographic = camera.orthographic();
  view.orthographicSize = camera.orthographicSize();
  view.nearClip = std::max(camera.nearClipPlane(), 0.01f);
  view.farClip = camera.farClipPlane();
  view.viewport = {static_cast<int>(px.x), screenHeight - static_cast<int>(px.y + px.height),
                   static_cast<int>(px.width), static_cast<int>(px.height)};
  (void)screenWidth;
  if (camera.clearFlags() == engine::CameraClearFlags::SolidColor ||
      camera.clearFlags() == engine::CameraClearFlags::Skybox) {
    engine::Color bg = camera.backgroundColor();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, Byte(bg.r), Byte(bg.g), Byte(bg.b), 255);
    SDL_RenderFillRect(renderer_, &view.viewport);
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
  lastTriangles_ += batch_.size();
  SDL_RenderSetClipRect(renderer_, &view.viewport);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  batch_.Flush(renderer_);
  SDL_RenderSetClipRect(renderer_, nullptr);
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
  bool hasNormals = n.size() == v.size();
  bool hasColors = mesh->colors.size() == v.size();
  auto vertex = [&](int i) {
    WorldVertex w;
    w.position = place.Point(v[static_cast<std::size_t>(i)]);
    w.normal = hasNormals ? place.rotation * n[static_cast<std::size_t>(i)] : Vector3{};
    return w;
  };
  for (std::size_t t = 0; t + 2 < mesh->triangles.size(); t += 3) {
    int a = mesh->triangles[t], b = mesh->triangles[t + 1], c = mesh->triangles[t + 2];
    int count = static_cast<int>(v.size());
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
    WorldVertex wa = vertex(a), wb = vertex(b), wc = vertex(c);
    if (!hasNormals) {
      Vector3 face = Vector3::Cross(wb.position - wa.position, wc.position - wa.position).normalized();
      wa.normal = wb.normal = wc.normal = face;
    }
    engine::Color color = base;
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
    if (!tex) return;
    // Keep the glyph's own proportions inside the sprite's rectangle.
    float w = hi.x - lo.x, h = hi.y - lo.y;
    float scale = std::min(w / static_cast<float>(tw), h / static_cast<float>(th));
    Vector3 c = b.center;
    float hw = tw * scale / 2, hh = th * scale / 2;
    lo = {c.x - hw, c.y - hh, 0};
    hi = {c.x + hw, c.y + hh, 0};
  }
  float u0 = r.flipX() ? 1.0f : 0.0f, u1 = 1 - u0;
  float v0 = r.flipY() ? 0.0f : 1.0f, v1 = 1 - v0;  // v0: bottom edge
  Placement place = PlacementOf(r.transform());
  float bias = static_cast<float>(r.sortingOrder()) * 0.0005f;
  // SDL maps textures linearly in screen space: a large picture seen at a slant is cut into
  // cells small enough that the error does not show.
  Vector3 size = Vector3::Scale(hi - lo, r.transform()->lossyScale());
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

SDL_Texture* WorldRenderer::TextureFor(const engine::Sprite& sprite, int& width, int& height) {
  if (sprite.glyph()) {
    RenderedText t = text_.Render(*sprite.glyph(), kGlyphPixels, 0, TextAlign::Center);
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
