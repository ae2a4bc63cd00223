#pragma once
// The on/off switches of the settings panel: sound effects, music, the outcome cue and reduced motion.
// Each is kept in the store (1 on, 0 off) so the choice survives a restart, and its button shows the
// state the same way for every switch: a lit face with dark marks when on, a dim face with light marks
// when off (its icon names what it switches and does not change with the state).

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/ui/ui_operations.hpp"

namespace engine {
class Node;
}

namespace Vessik::Duovex {

inline constexpr const char* kSoundKey = "sound";
inline constexpr const char* kMusicKey = "Music";
inline constexpr const char* kOutcomeCueKey = "outcomeCue";
inline constexpr const char* kReduceMotionKey = "reduceMotion";

class SettingToggles : public engine::Component {
 public:
  struct Toggle {
    std::string name;                    // the operation is "SettingToggles.Toggle<name>"
    std::string key;                     // store key, 1 on and 0 off
    int defaultValue = 1;                // when the key is absent
    engine::Node* button = nullptr;      // its "Icon" and "Text" children take the marks' colour
    std::function<void(bool on)> apply;  // what the switch does besides storing (mute, unmute)
  };

  std::vector<Toggle> toggles;
  engine::Color onColor{1.0f, 1.0f, 1.0f, 1.0f};
  engine::Color offColor{0.5f, 0.5f, 0.5f, 1.0f};
  engine::Color onMarkColor{0.1f, 0.1f, 0.1f, 1.0f};   // icon and label on a lit face
  engine::Color offMarkColor{1.0f, 1.0f, 1.0f, 1.0f};  // and on a dim one

  bool IsOn(const std::string& name) const;
  void Flip(const std::string& name);
  // Shows every switch's stored state on its button.
  void Refresh();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  const Toggle* Find(const std::string& name) const;
  void Show(const Toggle& toggle, bool on);
  engine::OperationSet operations_;
};

}  // namespace Vessik::Duovex
