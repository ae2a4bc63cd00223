/*
 * Chooses the start-up language, applies it and keeps the panel's marks in step with the
 * localization service. Both managers' Start methods read the stored name, pass it through
 * StartUpLanguageFor and hand the result to their own Changelanguage, which relies on
 * ApplyLanguage; whichever starts second finds the name the first one stored, if it was accepted.
 * A click on a Flag goes to the service and the store directly. The panel registers MarkCurrent as
 * a listener in Awake, before its Start applies a language, so that change is marked as well.
 */
#include "ui/trans_manager.hpp"

#include "engine/core/node.hpp"
#include "engine/core/world.hpp"
#include "engine/services/kv_store.hpp"
#include "engine/text/localization.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/ui.hpp"
#include "game/game_manager.hpp"
#include "ui/window_anime_manager.hpp"

namespace Vessik::Duovex {

thread_local TransManager* TransManager::instance = nullptr;
thread_local UserTransManager* UserTransManager::instance = nullptr;

namespace {

void SetGamingUnderLanguagePanel(bool gaming) {
  if (GameManager::self != nullptr) GameManager::self->isGaming = gaming;
}

bool HasDirectChild(const engine::Node* list, const std::string& name) {
  if (list == nullptr) return false;
  for (std::size_t i = 0; i < list->childCount(); ++i)
    if (list->GetChild(i)->name() == name) return true;
  return false;
}

// Steps 1 to 3 of a change; false (logged) when the name is no language.
bool ApplyLanguage(engine::World& world, const std::string& name) {
  const std::optional<engine::Language> language = engine::ParseLanguage(name);
  if (!language) {
    world.log().WriteError("changelanguage: '" + name + "' is not a language; the language stays as it was");
    return false;
  }
  // Without a localization service the name is still stored, so the choice is there for the next
  // start.
  if (engine::Localization* l10n = world.localization()) l10n->ChangeLanguage(*language);
  world.store().SetString(kUserLanguageKey, name);
  return true;
}

// The start-up choice for what is stored now. A stored value that is no language (a damaged store) is
// reported here; whichever applier starts first then stores the language it applies, so the report is
// made once and the next launch reads a sound value.
std::string StartUpLanguageFor(engine::World& world, const std::string& stored,
                               const std::string& deviceLanguage, const engine::Node* list) {
  // The text "null" is the callers' default for an absent key, so a first launch is not reported
  // as damage.
  if (stored != "null" && !engine::ParseLanguage(stored))
    world.log().WriteError(std::string(kUserLanguageKey) + ": stored '" + stored +
                           "' is not a language; starting as if none were stored");
  return StartUpLanguage(stored, deviceLanguage, list);
}

}  // namespace

std::string StartUpLanguage(const std::string& stored, const std::string& deviceLanguage,
                            const engine::Node* list) {
  if (stored != "null" && engine::ParseLanguage(stored)) return stored;
  // The child's name must match exactly, while a stored name is parsed ignoring case: stored
  // "french" is returned as it is, but device "french" against a child "French" gives "English".
  return HasDirectChild(list, deviceLanguage) ? deviceLanguage : "English";
}

void TransManager::Awake() {
  instance = this;
  operations_.Serve(world().uiOperations(), "TransManager",
                    {{"UIShow", [this] { UIShow(); }}, {"UIHide", [this] { UIHide(); }}});
  if (engine::Localization* l10n = world().localization())
    listening_ = l10n->AddListener([this] { MarkCurrent(); });
}

void TransManager::MarkCurrent() {
  const engine::Localization* l10n = world().localization();
  if (TransList == nullptr || l10n == nullptr) return;
  for (std::size_t i = 0; i < TransList->childCount(); ++i) {
    engine::Node& entry = *TransList->GetChild(i);
    const auto* flag = entry.GetComponent<Flag>();
    if (engine::Node* lit = entry.Find("Current"))
      lit->SetActive(flag != nullptr && flag->language == l10n->CurrentLanguage());
  }
}

void TransManager::Start() {
  const std::string stored = world().store().GetString(kUserLanguageKey, "null");
  world().log().Write(std::string(kUserLanguageKey) + stored);
  Changelanguage(StartUpLanguageFor(world(), stored, deviceLanguage, TransList));
}

void TransManager::OnDestroy() {
  operations_.Withdraw();
  // The listener captures this object, so it must be withdrawn before the object goes;
  // `listening_` is empty when Awake found no service.
  if (engine::Localization* l10n = world().localization(); l10n != nullptr && listening_)
    l10n->RemoveListener(*listening_);
  listening_.reset();
  if (instance == this) instance = nullptr;
}

void TransManager::Changelanguage(const std::string& name) {
  if (!ApplyLanguage(world(), name)) return;
  world().log().Write("changelanguage" + name);
}

void TransManager::UIShow() {
  // When the settings panel leads here, its UIHide has just set isGaming to true; this clears it
  // again while the language panel is open.
  SetGamingUnderLanguagePanel(false);
  if (TransUI != nullptr) TransUI->SetActive(true);
  if (anime != nullptr) anime->ShowWindowAnime();
  MarkCurrent();
  const engine::Localization* l10n = world().localization();
  auto* view = TransList != nullptr ? TransList->GetComponent<engine::ScrollView>() : nullptr;
  // The panel is already open at this point: without a scroll view or a service, only the
  // scrolling is left out.
  if (view == nullptr || l10n == nullptr) return;
  for (std::size_t i = 0; i < TransList->childCount(); ++i) {
    const engine::Node& entry = *TransList->GetChild(i);
    if (const auto* flag = entry.GetComponent<Flag>();
        flag != nullptr && flag->language == l10n->CurrentLanguage())
      view->ScrollToCentre(entry, world().screenSize());
  }
}

void TransManager::UIHide() {
  if (TransUI != nullptr) TransUI->SetActive(false);
  SetGamingUnderLanguagePanel(true);
}

void UserTransManager::Awake() { instance = this; }

void UserTransManager::Start() {
  // With no panel registered and no list set, StartUpLanguage finds no device match, so a store
  // without a language gives English.
  if (TransManager::instance != nullptr) TransList = TransManager::instance->TransList;
  const std::string stored = world().store().GetString(kUserLanguageKey, "null");
  Changelanguage(StartUpLanguageFor(world(), stored, deviceLanguage, TransList));
}

void UserTransManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void UserTransManager::Changelanguage(const std::string& name) {
  // A refused name leaves the object alive; only an applied one removes it.
  if (!ApplyLanguage(world(), name)) return;
  node().Destroy();
}

void Flag::Start() {
  if (auto* button = node().GetComponent<engine::Button>()) button->AddListener([this] { OnClick(); });
}

void Flag::OnClick() {
  if (engine::Localization* l10n = world().localization()) l10n->ChangeLanguage(language);
  // The next start parses this name, so the node must be named as a language; it is written before
  // the follow-on scene is requested.
  world().store().SetString(kUserLanguageKey, node().name());
  if (loadNextLevel && world().localization() != nullptr) world().localization()->LoadFollowOnScene();
}

}  // namespace Vessik::Duovex
