#include "game/services/ServicesTypes.h"

#include "game/services/SessionsData.h"

void registerServicesTypes(engine::TypeRegistry& r) {
  UserSegementData::reflect(r);
  SessionData::reflect(r);
  SessionsData::reflect(r);
}
