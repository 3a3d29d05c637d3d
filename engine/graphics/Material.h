// How a surface looks: a data asset under content/assets/materials/, shared by every renderer
// that names it. Properties are also addressed by name, as effects and themes do:
// "_BaseColor", "_EmissionColor" (colours) and "_MainTex" (texture, with its scale and offset).
#pragma once

#include "engine/core/DataAsset.h"
#include "engine/math/Vec.h"
#include "engine/render/RenderTypes.h"

#include <string>
#include <string_view>

namespace engine {

class Material : public DataAsset {
 public:
  bool unlit = false;               // base colour (times texture) plus emission, no light
  Color baseColor{1, 1, 1, 1};      // "_BaseColor"
  Color emissionColor{0, 0, 0, 1};  // "_EmissionColor"
  std::string mainTexture;          // "_MainTex": an image file under content/; empty: white
  Vec2 mainTextureScale{1, 1};      // tiling
  Vec2 mainTextureOffset{0, 0};     // scrolling
  float specular = 0.3f;            // highlight strength, 0 none
  float smoothness = 0.6f;          // 0 broad and dull .. 1 small and sharp
  bool doubleSided = false;
  render::BlendMode blend = render::BlendMode::Opaque;

  bool HasProperty(std::string_view name) const;
  // Unknown names log once and leave the material as it is (reads give white).
  void SetColor(std::string_view name, Color color);
  Color GetColor(std::string_view name) const;
  void SetTexture(std::string_view name, std::string path);
  std::string GetTexture(std::string_view name) const;
  void SetTextureOffset(std::string_view name, Vec2 offset);
  void SetTextureScale(std::string_view name, Vec2 scale);

  // A copy with the same properties, owned by the caller (a renderer's own instance).
  std::unique_ptr<Material> clone() const;

  static void reflect(TypeRegistry& r);

 private:
  Color* colorProperty(std::string_view name);
  bool isTexture(std::string_view name, const char* operation) const;
};

}  // namespace engine
