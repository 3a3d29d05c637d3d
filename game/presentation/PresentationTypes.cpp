/*
 * Puts the registration of the presentation components and theme data behind one call. Each type
 * describes its own fields, handlers and operations in a static reflect, and the function only
 * passes the registry from one to the next. Including a type's header registers nothing by itself,
 * so a new type needs a line in the list as well.
 */
#include "game/presentation/PresentationTypes.h"

#include "game/presentation/ApplyRenderScale.h"
#include "game/presentation/BoardFlash.h"
#include "game/presentation/BoundTypes.h"
#include "game/presentation/CameraResolutionController.h"
#include "game/presentation/CameraShake.h"
#include "game/presentation/CameraShakeController.h"
#include "game/presentation/CrowdGlow.h"
#include "game/presentation/DynamicResolution.h"
#include "game/presentation/EdgeScreen.h"
#include "game/presentation/EmojiController.h"
#include "game/presentation/FPSDisplay.h"
#include "game/presentation/MaterialAssigner.h"
#include "game/presentation/MenuThemeAssigner.h"
#include "game/presentation/ParticleController.h"
#include "game/presentation/ParticleToTarget.h"
#include "game/presentation/PuckVisualEffects.h"
#include "game/presentation/ScaleToScreen.h"
#include "game/presentation/StretchToScreen.h"
#include "game/presentation/TemplateLightmapAssigner.h"
#include "game/presentation/TextureScroller.h"
#include "game/presentation/ThemeAssigner.h"
#include "game/presentation/ThemeLightmapAssigner.h"
#include "game/presentation/TouchTrail.h"
#include "game/presentation/TouchTrailFollower.h"
#include "game/presentation/VibrationController.h"

void registerPresentationTypes(engine::TypeRegistry& r) {
  // The theme data runs from the inside out: TemplateData refers to the lightmap asset,
  // TemplateThemeData holds TemplateData, and SOE_ThemeData holds a list of those. Keeping this
  // order means that a type's parts are described before the type.
  SOR_TemplateLightmapData::reflect(r);
  TemplateData::reflect(r);
  TemplateThemeData::reflect(r);
  SOE_ThemeData::reflect(r);
  SOR_CurrentThemeData::reflect(r);
  LevelThemeData::reflect(r);
  SOR_LevelThemeMap::reflect(r);
  ThemeData::reflect(r);
  TemplateLightmapData::reflect(r);
  ThemeAssigner::reflect(r);
  ThemeLightmapAssigner::reflect(r);
  TemplateLightmapAssigner::reflect(r);
  MenuThemeAssigner::reflect(r);
  MaterialAssigner::reflect(r);
  CrowdGlow::reflect(r);
  EmojiController::reflect(r);
  PuckVisualEffects::reflect(r);
  VibrationController::reflect(r);
  CameraShakeController::reflect(r);
  Tamsel::CameraShake::reflect(r);
  ParticleController::reflect(r);
  ParticleToTarget::reflect(r);
  BoardFlash::reflect(r);
  Tamsel::Resolution::reflect(r);
  Tamsel::CameraResolutionController::reflect(r);
  ApplyRenderScale::reflect(r);
  DynamicResolution::reflect(r);
  DynamicRes::reflect(r);
  Kestrune::Utility::DisplayFPS::reflect(r);
  FPSDisplay::reflect(r);
  // A function in the shape of this one rather than a single type's reflect.
  Tamsel::registerBoundTypes(r);
  Tamsel::EdgeScreen::reflect(r);
  ScaleToScreen::reflect(r);
  // One header may bring several types, and each needs its own call: StretchToScreen.h declares
  // this one and the sprite version.
  StretchRectTransformToScreen::reflect(r);
  StretchSpriteToScreen::reflect(r);
  // The base of the four texture types after it, which name it in their own registration; keep it
  // ahead of them.
  TextureScroller::reflect(r);
  TextureRepeat::reflect(r);
  TextureClamp::reflect(r);
  SpriteTextureClamp::reflect(r);
  TextureOffset::reflect(r);
  Kestrune::Visuals::TouchTrail::reflect(r);
  TouchTrailFollower::reflect(r);
}
