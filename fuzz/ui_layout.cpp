// A screen's layout file (assets/ui/*.json): any bytes build what they can and log the rest, never a crash.
#include <cstdint>
#include <string_view>

#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/core/world.hpp"
#include "engine/services/kv_store.hpp"
#include "engine/ui/ui_layout.hpp"
#include "engine/ui/ui_operations.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Log log;
  engine::MemoryStore store;
  engine::World world(log, store);
  engine::UiOperations operations(log);
  engine::UiLayoutBuilder builder(log, operations);
  builder.LoadThemeText(R"({"colors": {"ink": "#101010"}, "icons": {"play": "e037"},
                            "styles": {"big": {"label": {"size": 80}}}})",
                        "theme.json");
  builder.BuildText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json", world.root());
  return 0;
}
