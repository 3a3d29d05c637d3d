/*
 * Registers the ad placement and account assets, so that the stored ids are fields while the id
 * chosen between them is a property.
 */
#include "game/services/AdsData.h"

#include "engine/core/TypeBuilder.h"

void AdsData::reflect(engine::TypeRegistry& r) {
  r.type<AdsData, engine::DataAsset>("AdsData")
      .field<&AdsData::_defaultPlacementID>("_defaultPlacementID")
      .field<&AdsData::_androidPlacementID>("_androidPlacementID")
      .field<&AdsData::_iOSPlacementID>("_iOSPlacementID")
      .property<&AdsData::placementID>("placementID");
}

// gameID is worked out from _gameID and androidGameID, so it is registered as a property beside
// the fields it chooses from.
void AdSettings::reflect(engine::TypeRegistry& r) {
  r.type<AdSettings, engine::DataAsset>("AdSettings")
      .field<&AdSettings::androidGameID>("androidGameID")
      .field<&AdSettings::iOSGameID>("iOSGameID")
      .field<&AdSettings::_gameID>("_gameID")
      .field<&AdSettings::enableTest>("enableTest")
      .property<&AdSettings::gameID>("gameID");
}
