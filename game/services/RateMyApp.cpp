/*
 * Passes the link from appDetailsLink to openLink; RateUsClicked is registered as an operation, so
 * it can be called by name.
 */
#include "game/services/RateMyApp.h"

#include "engine/core/TypeBuilder.h"
#include "engine/services/LinkOpener.h"

void RateMyApp::RateUsClicked() {
  engine::services::openLink(engine::services::appDetailsLink());
}

void RateMyApp::reflect(engine::TypeRegistry& r) {
  r.type<RateMyApp, engine::Component>("RateMyApp")
      .field<&RateMyApp::starsSelected>("starsSelected")
      .operation<&RateMyApp::RateUsClicked>("RateUsClicked");
}
