/*
 * Stands in for a real opener by logging the address it gets.
 */
#include "engine/services/url_opener.hpp"

#include <string>

#include "engine/core/log.hpp"

namespace engine {

void LoggingUrlOpener::Open(std::string_view address) { log_.Write("open link " + std::string(address)); }

}  // namespace engine
