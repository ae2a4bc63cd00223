#include "app/desktop/prefs_command.hpp"

#include <charconv>
#include <cstdint>
#include <optional>
#include <variant>

#include "engine/core/log.hpp"
#include "engine/services/kv_store.hpp"
#include "platform/local/data_folder_lock.hpp"
#include "platform/sqlite/sqlite_store.hpp"

namespace Vessik::Duovex {
namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
constexpr const char* kUsage = "usage: duovex prefs list | get KEY | set [--text] KEY VALUE | unset KEY";

enum class Verb { List, Get, Set, Unset };

struct Request {
  Verb verb;
  std::string key;
  std::string value;
  bool forceText = false;
};

std::optional<Request> ParseRequest(const std::vector<std::string>& args) {
  if (args.empty()) return std::nullopt;
  const std::string& verb = args[0];
  if (verb == "list" && args.size() == 1) return Request{Verb::List, {}, {}};
  if (verb == "get" && args.size() == 2) return Request{Verb::Get, args[1], {}};
  if (verb == "unset" && args.size() == 2) return Request{Verb::Unset, args[1], {}};
  if (verb == "set" && args.size() == 3 && args[1] != "--text") return Request{Verb::Set, args[1], args[2]};
  if (verb == "set" && args.size() == 4 && args[1] == "--text")
    return Request{Verb::Set, args[2], args[3], true};
  return std::nullopt;
}

// The whole text must be a decimal integer that fits in 32 bits ("-5", "12"; not "+5", "1.0", " 7",
// "3000000000").
std::optional<std::int32_t> ParseWholeNumber(const std::string& text) {
  std::int32_t number = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, number);
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return number;
}

std::string Escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// "int\t12" style: the type word, `separator`, the value.
std::string TypedValue(const engine::StoredValue& value, char separator) {
  if (const auto* number = std::get_if<std::int32_t>(&value))
    return "int" + std::string(1, separator) + std::to_string(*number);
  return "text" + std::string(1, separator) + Escaped(std::get<std::string>(value));
}

const engine::StoredEntry* FindEntry(const std::vector<engine::StoredEntry>& entries, std::string_view key) {
  for (const auto& entry : entries)
    if (entry.key == key) return &entry;
  return nullptr;
}

// list and get: answered from the file as it is, beside a running game too.
int Read(const Request& request, const std::vector<engine::StoredEntry>& entries, std::ostream& out,
         std::ostream& err) {
  if (request.verb == Verb::List) {
    for (const auto& entry : entries)
      out << Escaped(entry.key) << '\t' << TypedValue(entry.value, '\t') << '\n';
    return kExitOk;
  }
  const auto* entry = FindEntry(entries, request.key);
  if (entry == nullptr) {
    err << "prefs: no key \"" << Escaped(request.key) << "\"\n";
    return kExitFailed;
  }
  out << TypedValue(entry->value, ' ') << '\n';
  return kExitOk;
}

// set and unset: a change written at once, by the one writer of the folder.
int Change(const Request& request, platform::SqliteStore& store) {
  if (request.verb == Verb::Set) {
    const auto number = request.forceText ? std::nullopt : ParseWholeNumber(request.value);
    if (number) {
      store.SetInt(request.key, *number);
    } else {
      store.SetString(request.key, request.value);
    }
  } else {
    store.DeleteKey(request.key);
  }
  // The store has already logged why a flush failed.
  return store.Flush() ? kExitOk : kExitFailed;
}

}  // namespace

int RunPrefsCommand(const std::vector<std::string>& args, const std::filesystem::path& dataDir,
                    std::ostream& out, std::ostream& err) {
  const auto request = ParseRequest(args);
  if (!request) {
    err << kUsage << '\n';
    return kExitUsage;
  }
  engine::Log log;
  log.AddSink([&err](engine::LogLevel, std::string_view line) { err << "prefs: " << line << '\n'; });
  if (request->verb == Verb::List || request->verb == Verb::Get) {
    const auto entries = platform::SqliteStore::ReadEntries(dataDir, log);
    return entries ? Read(*request, *entries, out, err) : kExitFailed;
  }
  // A change made beside a running game would be written over by it, or write over what it saves.
  const auto lock = platform::DataFolderLock::Acquire(dataDir);
  if (lock.outcome() == platform::DataFolderLock::Outcome::TakenByAnother) {
    err << "prefs: " << lock.TakenLine(dataDir) << "; quit it to change the saved progress\n";
    return kExitFailed;
  }
  // Not OpenOrInMemory: a change made to a store in memory would be lost, and reported as done.
  const auto store = platform::SqliteStore::Open(dataDir, log);
  if (!store) return kExitFailed;
  // A file that is only read takes no change: saying so beats a change that is lost at exit.
  if (store->accessAtOpen() == platform::SqliteStore::Access::ReadOnly) return kExitFailed;
  return Change(*request, *store);
}

}  // namespace Vessik::Duovex
