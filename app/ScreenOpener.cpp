/*
 * Looks each frame for an interface manager that has menus and a current one, then makes a single
 * attempt to open the wanted page. Found or not, the outcome is final.
 */
#include "app/ScreenOpener.h"

#include "engine/core/Runtime.h"
#include "game/ui/UIManager.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {
bool sameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // The casts matter: tolower is undefined for negative char values.
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}
}  // namespace

void ScreenOpener::update(engine::Runtime& runtime) {
  if (done_) return;
  for (Tamsel::UI::UIManager* ui : runtime.findAll<Tamsel::UI::UIManager>()) {
    if (ui->menuMap.empty() || !ui->currentMenu) continue;  // not started yet
    for (const auto& [menuName, menu] : ui->menuMap) {
      if (!sameName(menuName, name_)) continue;
      // Passes the map's own spelling, so "shop" opens "Shop", and returns at once without
      // touching the map's iterator again.
      ui->OpenMenu(menuName);
      done_ = true;
      return;
    }
    std::string known;
    for (const auto& entry : ui->menuMap)
      known += (known.empty() ? "" : ", ") + entry.first;
    std::fprintf(stderr, "gapshot: no screen '%s' (the menu has: %s)\n", name_.c_str(),
                 known.c_str());
    done_ = failed_ = true;
    return;
  }
}
