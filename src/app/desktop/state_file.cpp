/*
 * Gathers one JSON object from the board, the UI tree and the ads of a session. The board's state
 * is the base, and the other parts are added to it under their own keys.
 */
#include "app/desktop/state_file.hpp"

#include <nlohmann/json.hpp>
#include <string>

#include "platform/sdl/label_box.hpp"
#include "platform/sdl/label_measure.hpp"
#include "scene/ads_driver.hpp"
#include "scene/board_state.hpp"
#include "scene/fonts.hpp"
#include "scene/game_session.hpp"
#include "scene/ui_lookup.hpp"

namespace Vessik::Duovex {

nlohmann::json StateOf(GameSession& session, engine::Log& log) {
  nlohmann::json state = ToJson(CaptureBoardState(session.game()));
  engine::World& world = session.world();
  state["screen"] = session.screen();
  platform::LabelMeasure text(log, &MakeFontLibrary);
  const std::string language = platform::LabelLanguage(world);
  // Must come before UiState, so that the places it reports are those of boxes already grown to
  // their texts, in the same language as the text boxes measured below.
  text.GrowBoxes(world.root(), world.screenSize(), language);
  state["ui"] = UiState(world.root(), world.screenSize(),
                        [&](const engine::Label& label, const engine::ScreenPlacement& at) {
                          return text.TextBox(label, at, language);
                        });
  state["screenGeometry"] = ScreenGeometryJson(session.game(), world.screenSize());
  state["ads"] = AdsStateJson(&session.ads());
  return state;
}

}  // namespace Vessik::Duovex
