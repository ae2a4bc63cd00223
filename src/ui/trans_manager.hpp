#pragma once
// Kept as the design spells it (docs/architecture.md): TransManager (language panel), UserTransManager, Flag.
// Language selection. TransManager is the language panel; it and UserTransManager both apply the start-up
// language when they start: the stored "userlanguage", else the device's language when the panel lists
// it, else English. A stored value that is no language counts as nothing stored. A language is stored by the
// name it was applied with, exactly as written.

#include <optional>
#include <string>

#include "engine/core/component.hpp"
#include "engine/text/language.hpp"
#include "engine/text/localization.hpp"
#include "engine/ui/ui_operations.hpp"

namespace engine {
class Node;
}

namespace Vessik::Duovex {

class WindowAnimeManager;

inline constexpr const char* kUserLanguageKey = "userlanguage";

class TransManager : public engine::Component {
 public:
  static thread_local TransManager* instance;

  engine::Node* TransUI = nullptr;
  engine::Node* TransList = nullptr;    // one child per offered language, named as its Language value
  std::string deviceLanguage;           // the device's language as an English name ("French"); scene value
  WindowAnimeManager* anime = nullptr;  // optional: slides the panel in when it opens

  // Matches `name` ignoring case, changes to it and stores `name` as given; an unknown name changes
  // nothing (one error line).
  void Changelanguage(const std::string& name);
  // Opens the panel scrolled to the current language, whose entry is lit.
  void UIShow();
  void UIHide();
  // Lights the "Current" part of the current language's entry and of no other (at every change).
  void MarkCurrent();

  // Serves "TransManager.UIShow" and ".UIHide".
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::OperationSet operations_;
  std::optional<engine::Localization::ListenerId> listening_;
};

// Applies the start-up language once per launch, then removes its own object.
class UserTransManager : public engine::Component {
 public:
  static thread_local UserTransManager* instance;

  engine::Node* TransList = nullptr;  // copied from the live TransManager when it starts
  std::string deviceLanguage;

  void Changelanguage(const std::string& name);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};

// A language entry of the panel: a click changes to `language` and stores the entry's node name.
class Flag : public engine::Component {
 public:
  engine::Language language = engine::Language::English;
  bool loadNextLevel = false;  // then go on to the localization service's follow-on scene

  void Start() override;
  void OnClick();
};

// The start-up rule's choice: the stored value when it names a language, else `deviceLanguage` when
// `list` has a direct child of that name, else "English".
std::string StartUpLanguage(const std::string& stored, const std::string& deviceLanguage,
                            const engine::Node* list);

}  // namespace Vessik::Duovex
