// The root of a piece of UI. A root canvas covers the screen; its CanvasScaler picks the scale
// from the screen size (e.g. a 1080 x 1920 reference layout matched on width). Canvases draw in
// sortingOrder, lowest first; a nested canvas with overrideSorting sorts on its own.
// A canvas takes pointer events only with a GraphicRaycaster on it, as in the editor's UI.
#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/instance_list.h"
#include "platform/engine/math.h"

namespace engine {

class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Cloneable<Canvas>, public InstanceList<Canvas> {
 public:
  Canvas() = default;
  Canvas(const Canvas&) = default;

  // Every canvas is drawn over the screen; the mode is kept for scene data.
  RenderMode renderMode() const { return renderMode_; }
  void SetRenderMode(RenderMode m) { renderMode_ = m; }
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int o) { sortingOrder_ = o; }
  bool overrideSorting() const { return overrideSorting_; }
  void SetOverrideSorting(bool on) { overrideSorting_ = on; }

  bool isRootCanvas() const;
  Canvas* rootCanvas() const;
  // Screen pixels per canvas unit: the scaler's when there is one, else the set value.
  float scaleFactor() const;
  void SetScaleFactor(float s) { scaleFactor_ = s; }
  // A root canvas's size in canvas units (the screen divided by the scale).
  Vector2 size() const;
  // The canvas whose order this one draws in: itself when root or overriding, else its parent's.
  const Canvas* sortingCanvas() const;

  // Root canvases that are enabled on active objects, in draw order.
  static std::vector<Canvas*> RootCanvasesInOrder();
  // Lays out every rectangle now (after a screen change, before reading local positions).
  static void ForceUpdateCanvases();

 private:
  RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
  int sortingOrder_ = 0;
  bool overrideSorting_ = false;
  float scaleFactor_ = 1;
};

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

class CanvasScaler : public Cloneable<CanvasScaler> {
 public:
  CanvasScaler() = default;
  CanvasScaler(const CanvasScaler&) = default;

  ScaleMode uiScaleMode() const { return mode_; }
  void SetUiScaleMode(ScaleMode m) { mode_ = m; }
  float scaleFactor() const { return scaleFactor_; }  // for ConstantPixelSize
  void SetScaleFactor(float s) { scaleFactor_ = s; }
  Vector2 referenceResolution() const { return reference_; }
  void SetReferenceResolution(Vector2 r) { reference_ = r; }
  ScreenMatchMode screenMatchMode() const { return match_; }
  void SetScreenMatchMode(ScreenMatchMode m) { match_ = m; }
  // 0 matches the width, 1 the height, between blends them (on a log scale).
  float matchWidthOrHeight() const { return matchWidthOrHeight_; }
  void SetMatchWidthOrHeight(float m) { matchWidthOrHeight_ = mathf::Clamp01(m); }
  float referencePixelsPerUnit() const { return referencePixelsPerUnit_; }
  void SetReferencePixelsPerUnit(float v) { referencePixelsPerUnit_ = v; }

  // The scale for a screen of this size.
  float ScaleFor(float screenWidth, float screenHeight, float dpi) const;

 private:
  ScaleMode mode_ = ScaleMode::ConstantPixelSize;
  float scaleFactor_ = 1;
  Vector2 reference_{800, 600};
  ScreenMatchMode match_ = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight_ = 0;
  float referencePixelsPerUnit_ = 100;
};

// Lets the canvas it sits on take pointer events.
class GraphicRaycaster : public Cloneable<GraphicRaycaster> {
 public:
  GraphicRaycaster() = default;
  GraphicRaycaster(const GraphicRaycaster&) = default;
};

// Fades a subtree and switches its interaction: alpha multiplies every graphic's, interactable
// gates widgets, blocksRaycasts false lets the pointer fall through. Groups above combine
// unless ignoreParentGroups.
class CanvasGroup : public Cloneable<CanvasGroup> {
 public:
  CanvasGroup() = default;
  CanvasGroup(const CanvasGroup&) = default;
  float alpha() const { return alpha_; }
  void SetAlpha(float a) { alpha_ = mathf::Clamp01(a); }
  bool interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool on) { blocksRaycasts_ = on; }
  bool ignoreParentGroups() const { return ignoreParentGroups_; }
  void SetIgnoreParentGroups(bool on) { ignoreParentGroups_ = on; }

  // The combined values of the groups over an object (1 / true when none).
  static float EffectiveAlpha(const GameObject* go);
  static bool EffectiveInteractable(const GameObject* go);
  static bool EffectiveBlocksRaycasts(const GameObject* go);

 private:
  float alpha_ = 1;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

// Clips its children (drawing and pointer hits) to its own rectangle.
class RectMask2D : public Cloneable<RectMask2D> {
 public:
  RectMask2D() = default;
  RectMask2D(const RectMask2D&) = default;
};

// A mask shaped by its object's graphic; clipped like RectMask2D. showMaskGraphic false hides
// the graphic itself while it still clips.
class Mask : public Cloneable<Mask, RectMask2D> {
 public:
  Mask() = default;
  Mask(const Mask&) = default;
  bool showMaskGraphic() const { return showMaskGraphic_; }
  void SetShowMaskGraphic(bool on) { showMaskGraphic_ = on; }

 private:
  bool showMaskGraphic_ = true;
};

}  // namespace engine
