/*
 * Turns a buff's data into label text, one class for the level and one for the bonus percentage.
 * In both, the event overload unpacks the data and calls the value overload, which treats the
 * level cap specially and otherwise leaves formatting to the base updater.
 */
#include "game/ui/LevelBuffTextReceiver.h"

#include "engine/core/TypeBuilder.h"

void LevelBuffTextReceiver::UpdateText(const Objs& objs) {
  if (auto* data = objs.object<LevelBuffData>(1)) UpdateText(data->level);
}

void LevelBuffTextReceiver::UpdateText(std::int32_t value) {
  // At the cap the text is built here, because the suffix replaces the base class's formatting.
  if (levelBuff && levelBuff->IsMaxLevel()) {
    if (textBox) textBox->text = prefix + std::to_string(value) + maxLevelSuffix;
    return;
  }
  TextIntUpdater::UpdateText(value);
}

void LevelBuffBonusTextReceiver::UpdateText(const Objs& objs) {
  auto* data = objs.object<LevelBuffData>(1);
  if (!data) return;
  // The level must be stored first, since the call below compares it with the cap. A factor of
  // 0.25 is passed on as 25.
  currLevel = data->level;
  UpdateText(data->totalBonusFactor * 100.f);
}

void LevelBuffBonusTextReceiver::UpdateText(float value) {
  // Without a maxLevel asset the cap is unknown and the label is cleared too.
  if (value != 0 && maxLevel && currLevel < maxLevel->value) {
    TextFloatUpdater::UpdateText(value);
  } else if (textBox) {
    textBox->text.clear();
  }
}

void LevelBuffTextReceiver::reflect(engine::TypeRegistry& r) {
  r.type<LevelBuffTextReceiver, Tamsel::UI::TextIntUpdater>("LevelBuffTextReceiver")
      .field<&LevelBuffTextReceiver::levelBuff>("levelBuff")
      .field<&LevelBuffTextReceiver::maxLevelSuffix>("maxLevelSuffix");
}

void LevelBuffBonusTextReceiver::reflect(engine::TypeRegistry& r) {
  r.type<LevelBuffBonusTextReceiver, Tamsel::UI::TextFloatUpdater>("LevelBuffBonusTextReceiver")
      .field<&LevelBuffBonusTextReceiver::maxLevel>("maxLevel");
}
