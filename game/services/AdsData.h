// The ad service's account and placements, as data assets. Desktop builds read the default
// fields and fall back to the Android ones when those are empty.
#pragma once

#include "engine/core/DataAsset.h"
#include "engine/core/TypeRegistry.h"

#include <string>

class AdsData : public engine::DataAsset {
 public:
  std::string _defaultPlacementID;
  std::string _androidPlacementID;
  std::string _iOSPlacementID;

  const std::string& placementID() const {
    return _defaultPlacementID.empty() ? _androidPlacementID : _defaultPlacementID;
  }

  static void reflect(engine::TypeRegistry& r);
};

class AdSettings : public engine::DataAsset {
 public:
  std::string androidGameID;
  std::string iOSGameID;
  std::string _gameID;
  bool enableTest = true;

  const std::string& gameID() const { return _gameID.empty() ? androidGameID : _gameID; }
  void setGameID(const std::string& id) { (_gameID.empty() ? androidGameID : _gameID) = id; }

  static void reflect(engine::TypeRegistry& r);
};
