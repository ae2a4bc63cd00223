// An events file left with any bytes (a crash, a full disk, another program): the next run appends to it
// and the file then ends with a whole line, the new event last; never a crash.
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/local/jsonl_analytics.hpp"
#include "temp_folder.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path file = FuzzFolder() / "events.jsonl";
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  {
    platform::JsonlAnalytics events(file);
    events.LogEvent("level7", "level7", 1.0);
  }
  std::ifstream in(file, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::size_t last = text.rfind('\n', text.size() - 2);
  const std::string lastLine = text.substr(last == std::string::npos ? 0 : last + 1);
  if (text.empty() || text.back() != '\n' || lastLine.find("\"event\":\"level7\"") != 1) abort();
  return 0;
}
