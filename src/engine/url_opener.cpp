/*
 * Writes each requested address to the log instead of opening it.
 */
#include "engine/url_opener.hpp"

#include <string>

#include "engine/log.hpp"

namespace engine {

void LoggingUrlOpener::Open(std::string_view address) { log_.Write("open link " + std::string(address)); }

}  // namespace engine
