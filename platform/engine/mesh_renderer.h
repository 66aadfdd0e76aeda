// A mesh drawn with its renderer's materials: MeshFilter holds the mesh, MeshRenderer draws it
// (one material slot per sub-part; the game's models use one or two).
#pragma once

#include <memory>

#include "platform/engine/mesh.h"
#include "platform/engine/renderer.h"

namespace engine {

class MeshFilter : public Cloneable<MeshFilter> {
 public:
  MeshFilter() = default;
  MeshFilter(const MeshFilter&) = default;
  // Meshes are shared between copies; build a new one to change a single object.
  const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
  void SetSharedMesh(std::shared_ptr<Mesh> m) { mesh_ = std::move(m); }
  const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
  void SetMesh(std::shared_ptr<Mesh> m) { mesh_ = std::move(m); }

 private:
  std::shared_ptr<Mesh> mesh_;
};

class MeshRenderer : public Cloneable<MeshRenderer, Renderer> {
 public:
  MeshRenderer() = default;
  MeshRenderer(const MeshRenderer&) = default;
  // The sibling MeshFilter's mesh, or null.
  Mesh* mesh() const;
  Bounds bounds() const override;
};

}  // namespace engine
