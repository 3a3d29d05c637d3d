// A menu is a panel with its own in and out animations: a page replaces the page before it, a
// popup opens over whatever is current and, when left, hands back to the menu underneath.
//
// A menu fires one animator trigger per activation and per deactivation, named after its
// transition: "<transition> IN" and "<transition> OUT" ("Fade IN", "Flow OUT"). The panel is
// not deactivated when it closes; its out animation is expected to hide it.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "game/core/EventObject.h"

#include <string>

namespace Tamsel::UI {

enum class MenuTypes : std::int32_t { Page = 0, Popup = 1 };
enum class TransitionTypes : std::int32_t {
  Default = 0,
  Popup = 1,
  Fade = 2,
  Flow = 3,
  Disappear = 4
};

// "Default", "Popup", "Fade", "Flow" or "Disappear".
const char* transitionName(TransitionTypes t);

class Menu : public engine::Component {
 public:
  TransitionTypes defaultTransition = TransitionTypes::Default;
  engine::Ref<Menu> header;  // opened whenever this menu is activated
  engine::Ref<engine::Animator> _animator;
  engine::Ref<Menu> parent;  // the menu this one was last opened over by the base Open
  std::string openParameter, closedParameter;
  bool isActive = false;

  engine::Animator* Animator() const { return _animator.get(); }
  const std::string& MenuName() const;

  virtual MenuTypes GetMenuType() const = 0;
  virtual void Open(Menu* parent);
  // Switches from this menu to `next`; returns the menu that becomes current.
  virtual Menu* OpenNew(Menu* next) = 0;
  virtual void Close();
  virtual void Activate(bool value);

  void InitParameter();
  void SetParameter(const std::string& parameterValue) { SetParameter(parameterValue, this); }
  static void SetParameter(const std::string& parameterValue, Menu* menu);
  void SetAnimationSpeed(float speedValue);

  static void reflect(engine::TypeRegistry& r);

 private:
  void fire(const std::string& trigger);
};

// The part pages and popups share: the open and close notices, each raised with the menu's name.
class NotifyingMenu : public Menu {
 public:
  engine::Ref<Events::EventObject> OnOpen, OnClose;
  Events::EventAction OnOpenEvent, OnCloseEvent;

  void Close() override;

  static void reflect(engine::TypeRegistry& r);

 protected:
  void notify(engine::Ref<Events::EventObject>& asset, Events::EventAction& event);
};

class UIPageMenu : public NotifyingMenu {
 public:
  MenuTypes GetMenuType() const override { return MenuTypes::Page; }
  // Closes `parent`, then opens with no parent; nothing when already open.
  void Open(Menu* parent) override;
  Menu* OpenNew(Menu* next) override;

  static void reflect(engine::TypeRegistry& r);
};

class UIPopupMenu : public NotifyingMenu {
 public:
  engine::Ref<Menu> _parent;  // the menu underneath; empty when opened over nothing

  MenuTypes GetMenuType() const override { return MenuTypes::Popup; }
  void Open(Menu* parent) override;
  // Closes itself; the menu underneath, which never closed, shows again when it is `next` and
  // otherwise switches to `next`; with nothing underneath, `next` opens.
  Menu* OpenNew(Menu* next) override;

  static void reflect(engine::TypeRegistry& r);
};

}  // namespace Tamsel::UI
