/*
 * Registers the reward record as a reflected type, then with the save records, both singly and as
 * a list.
 */
#include "game/economy/RewardID.h"

#include "engine/core/TypeBuilder.h"
#include "game/persistence/NrbfRecords.h"

void RewardID::reflect(engine::TypeRegistry& r) {
  r.type<RewardID>("RewardID").field<&RewardID::name>("name").field<&RewardID::amount>("amount");
  NrbfRecords::instance().record<RewardID>();
  NrbfRecords::instance().list<RewardID>();
}
