/*
 * Counts finished matches and raises the show event at each multiple of matchesPerAd.
 */
#include "game/services/InterstitialPacer.h"

#include "engine/core/TypeBuilder.h"

void InterstitialPacer::OnLevelEnd(::Tamsel::Map::LevelData*) {
  // An interval below 1 stops the counting and keeps the modulo from dividing by zero; with 3, the
  // counts 3, 6 and 9 ask for an ad.
  if (!matchesEnded || matchesPerAd < 1) return;
  matchesEnded->value += 1;
  if (matchesEnded->value % matchesPerAd == 0 && DoShowAd)
    DoShowAd->Invoke(Objs{engine::Value(this)});
}

void InterstitialPacer::reflect(engine::TypeRegistry& r) {
  r.type<InterstitialPacer, Map::LevelObject>("InterstitialPacer")
      .field<&InterstitialPacer::matchesPerAd>("matchesPerAd")
      .field<&InterstitialPacer::matchesEnded>("matchesEnded")
      .field<&InterstitialPacer::DoShowAd>("DoShowAd");
}
