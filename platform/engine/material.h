// How a surface is drawn: a shader name, a main colour and texture, and named values the
// shader reads (ints, floats, colours, keywords, tags, render queue). Renderers share materials;
// Renderer::material() gives a renderer its own copy on first use.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/sprite.h"

namespace engine {

class Material : public Object {
 public:
  explicit Material(std::string name = "Material", std::string shader = "Standard");
  // A copy with the same values, named "<name> (Instance)".
  static std::shared_ptr<Material> Instance(const Material& source);

  const std::string& shaderName() const { return shader_; }
  void SetShaderName(std::string s) { shader_ = std::move(s); }

  // "_Color".
  Color color() const { return GetColor("_Color"); }
  void SetColor(Color c) { SetColor("_Color", c); }
  // "_MainTex".
  const std::shared_ptr<Texture2D>& mainTexture() const { return mainTexture_; }
  void SetMainTexture(std::shared_ptr<Texture2D> t) { mainTexture_ = std::move(t); }

  void SetColor(const std::string& name, Color c) { colors_[name] = c; }
  Color GetColor(const std::string& name) const;
  void SetFloat(const std::string& name, float v) { floats_[name] = v; }
  float GetFloat(const std::string& name) const;
  void SetInt(const std::string& name, int v) { ints_[name] = v; }
  int GetInt(const std::string& name) const;
  bool HasProperty(const std::string& name) const;

  void EnableKeyword(const std::string& k) { keywords_.insert(k); }
  void DisableKeyword(const std::string& k) { keywords_.erase(k); }
  bool IsKeywordEnabled(const std::string& k) const { return keywords_.count(k) > 0; }
  void SetOverrideTag(const std::string& tag, const std::string& value) { tags_[tag] = value; }
  // The tag's value, or empty.
  std::string GetTag(const std::string& tag) const;
  // -1 means the shader's own queue.
  int renderQueue() const { return renderQueue_; }
  void SetRenderQueue(int q) { renderQueue_ = q; }

 private:
  std::string shader_;
  std::shared_ptr<Texture2D> mainTexture_;
  std::map<std::string, Color> colors_;
  std::map<std::string, float> floats_;
  std::map<std::string, int> ints_;
  std::set<std::string> keywords_;
  std::map<std::string, std::string> tags_;
  int renderQueue_ = -1;
};

}  // namespace engine
