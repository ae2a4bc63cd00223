/*
 * Runs the switches from the `toggles` list, with the store holding their state. Awake turns the
 * entries into UI operations, so the list must be filled before it; Start then paints the buttons.
 * A tap enters through Flip, which reads the stored value, writes the opposite, runs the switch's
 * effect and repaints that button.
 */
#include "ui/setting_toggles.hpp"

#include "engine/core/node.hpp"
#include "engine/core/world.hpp"
#include "engine/services/kv_store.hpp"
#include "engine/ui/ui.hpp"

namespace Vessik::Duovex {

void SettingToggles::Awake() {
  std::vector<std::pair<std::string, std::function<void()>>> entries;
  for (const Toggle& t : toggles) {
    const std::string name = t.name;
    // The name is captured by value and looked up at each tap, so no pointer into `toggles` is
    // kept.
    entries.emplace_back("Toggle" + name, [this, name] { Flip(name); });
  }
  operations_.Serve(world().uiOperations(), "SettingToggles", std::move(entries));
}

void SettingToggles::Start() { Refresh(); }

void SettingToggles::OnDestroy() { operations_.Withdraw(); }

const SettingToggles::Toggle* SettingToggles::Find(const std::string& name) const {
  for (const Toggle& t : toggles)
    if (t.name == name) return &t;
  return nullptr;
}

bool SettingToggles::IsOn(const std::string& name) const {
  const Toggle* t = Find(name);
  // An unknown name reads as off; a stored value other than 0 reads as on, so 2 flips to 0.
  return t != nullptr && world().store().GetInt(t->key, t->defaultValue) != 0;
}

void SettingToggles::Flip(const std::string& name) {
  const Toggle* t = Find(name);
  if (t == nullptr) return;
  const bool on = !IsOn(name);
  world().store().SetInt(t->key, on ? 1 : 0);
  if (t->apply) t->apply(on);
  Show(*t, on);
}

void SettingToggles::Refresh() {
  for (const Toggle& t : toggles) Show(t, IsOn(t.name));
}

void SettingToggles::Show(const Toggle& t, bool on) {
  if (t.button == nullptr) return;
  if (auto* image = t.button->GetComponent<engine::Image>()) image->color = on ? onColor : offColor;
  for (const char* mark : {"Icon", "Text"}) {
    engine::Node* n = t.button->Find(mark);
    if (auto* label = n != nullptr ? n->GetComponent<engine::Label>() : nullptr)
      label->color = on ? onMarkColor : offMarkColor;
  }
}

}  // namespace Vessik::Duovex
