/*
 * Stores a material's shader values in maps keyed by property name, one map per value type.
 * Reading a name that was not set gives a default and adds no entry: white for colours, 0 for
 * numbers, empty for tags.
 */
#include "platform/engine/material.h"

namespace engine {

Material::Material(std::string name, std::string shader) : shader_(std::move(shader)) {
  SetName(std::move(name));
  colors_["_Color"] = Color::white();
}

std::shared_ptr<Material> Material::Instance(const Material& source) {
  auto m = std::make_shared<Material>(source.name() + " (Instance)", source.shader_);
  // Only the pointer is copied, so both materials draw the same texture object; the maps below are
  // separate copies.
  m->mainTexture_ = source.mainTexture_;
  m->colors_ = source.colors_;
  m->floats_ = source.floats_;
  m->ints_ = source.ints_;
  m->keywords_ = source.keywords_;
  m->tags_ = source.tags_;
  m->renderQueue_ = source.renderQueue_;
  return m;
}

Color Material::GetColor(const std::string& name) const {
  auto it = colors_.find(name);
  return it == colors_.end() ? Color::white() : it->second;
}

float Material::GetFloat(const std::string& name) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? 0.0f : it->second;
}

int Material::GetInt(const std::string& name) const {
  auto it = ints_.find(name);
  return it == ints_.end() ? 0 : it->second;
}

bool Material::HasProperty(const std::string& name) const {
  // The main texture counts as present even when null; keywords and tags are not looked at.
  return name == "_MainTex" || colors_.count(name) || floats_.count(name) || ints_.count(name);
}

std::string Material::GetTag(const std::string& tag) const {
  auto it = tags_.find(tag);
  return it == tags_.end() ? std::string() : it->second;
}

}  // namespace engine
