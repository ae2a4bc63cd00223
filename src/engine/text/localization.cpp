#include "engine/text/localization.hpp"

#include <fstream>
#include <sstream>
#include <vector>

#include "engine/core/data_file.hpp"

namespace engine {
namespace {

constexpr std::string_view kHeader = "language\tkey\ttext";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// The longest text and key a row may hold, in bytes: the longest text of the game is about 200 bytes; a text
// far past this could only stall the font shaper or fill the memory.
constexpr std::size_t kMaxTextBytes = 1000;
constexpr std::size_t kMaxKeyBytes = 64;

// Longest digit run read as a placeholder index; longer ones could overflow and are left as plain text.
constexpr std::size_t kMaxIndexDigits = 6;

// True when `s` is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF). Labels hand the
// text to the font renderer, which must not be fed broken sequences.
bool IsValidUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t length = 0;
    char32_t value = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      length = 2;
      value = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      length = 3;
      value = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      length = 4;
      value = c & 0x07;
    } else {
      return false;
    }
    if (i + length > s.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(s[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      value = (value << 6) | (next & 0x3F);
    }
    constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

// Turns the escapes of the data format into their characters; nullopt for any other backslash sequence.
std::optional<std::string> Unescape(std::string_view raw) {
  std::string out;
  out.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] != '\\') {
      out.push_back(raw[i]);
      continue;
    }
    if (i + 1 == raw.size()) return std::nullopt;
    switch (raw[++i]) {
      case 'n':
        out.push_back('\n');
        break;
      case 't':
        out.push_back('\t');
        break;
      case '\\':
        out.push_back('\\');
        break;
      default:
        return std::nullopt;
    }
  }
  return out;
}

std::vector<std::string_view> SplitTabs(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t tab = line.find('\t', start);
    if (tab == std::string_view::npos) {
      fields.push_back(line.substr(start));
      return fields;
    }
    fields.push_back(line.substr(start, tab - start));
    start = tab + 1;
  }
}

struct Row {
  Language language;
  std::string key;
  std::string text;
};

// Parses one data row, or says in `error` why it is malformed.
std::optional<Row> ParseRow(std::string_view line, std::string& error) {
  const std::vector<std::string_view> fields = SplitTabs(line);
  if (fields.size() != 3) {
    error = "expected 3 tab-separated columns, found " + std::to_string(fields.size());
    return std::nullopt;
  }
  const std::optional<Language> language = ParseLanguage(fields[0]);
  if (!language) {
    error = "unknown language \"" + std::string(fields[0]) + "\"";
    return std::nullopt;
  }
  if (fields[1].empty()) {
    error = "empty key";
    return std::nullopt;
  }
  if (fields[1].size() > kMaxKeyBytes || fields[2].size() > kMaxTextBytes) {
    error = fields[1].size() > kMaxKeyBytes ? "key longer than " + std::to_string(kMaxKeyBytes) + " bytes"
                                            : "text of " + std::string(fields[1]) + " longer than " +
                                                  std::to_string(kMaxTextBytes) + " bytes";
    return std::nullopt;
  }
  if (!IsValidUtf8(fields[1]) || !IsValidUtf8(fields[2])) {
    error = "invalid UTF-8";
    return std::nullopt;
  }
  std::optional<std::string> text = Unescape(fields[2]);
  if (!text) {
    error = "bad escape in text (only \\n, \\t and \\\\ are allowed)";
    return std::nullopt;
  }
  return Row{*language, std::string(fields[1]), std::move(*text)};
}

// Reads a placeholder "{digits}" starting at text[pos] == '{'. Returns its index and sets `length`.
std::optional<int> ReadPlaceholder(std::string_view text, std::size_t pos, std::size_t& length) {
  std::size_t end = pos + 1;
  int index = 0;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9' && end - pos <= kMaxIndexDigits) {
    index = index * 10 + (text[end] - '0');
    ++end;
  }
  if (end == pos + 1 || end >= text.size() || text[end] != '}') return std::nullopt;
  length = end - pos + 1;
  return index;
}

}  // namespace

std::vector<int> PlaceholderIndices(std::string_view text) {
  std::vector<int> indices;
  for (std::size_t pos = 0; pos < text.size(); ++pos) {
    std::size_t length = 0;
    if (text[pos] != '{') continue;
    if (const std::optional<int> index = ReadPlaceholder(text, pos, length)) {
      indices.push_back(*index);
      pos += length - 1;
    }
  }
  return indices;
}

std::string FormatPlaceholders(std::string_view text, std::span<const std::string> args) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size(); ++pos) {
    std::size_t length = 0;
    const std::optional<int> index = text[pos] == '{' ? ReadPlaceholder(text, pos, length) : std::nullopt;
    if (index && static_cast<std::size_t>(*index) < args.size()) {
      out += args[static_cast<std::size_t>(*index)];
      pos += length - 1;
    } else {
      out.push_back(text[pos]);
    }
  }
  return out;
}

Localization::Localization(Log& log) : log_(log) {}

int Localization::LoadFile(const std::filesystem::path& path) {
  std::string error;
  const auto content = ReadDataFile(path, error);
  if (!content) {
    log_.WriteError(path.string() + ": cannot read the texts file (" + error + ")");
    texts_.clear();
    RefreshBindings();
    return 0;
  }
  return LoadText(*content, path.string());
}

int Localization::LoadText(std::string_view content, std::string_view sourceName) {
  if (content.starts_with(kUtf8Bom)) content.remove_prefix(kUtf8Bom.size());

  std::map<Language, KeyTexts> table;
  std::map<std::pair<Language, std::string>, int, std::less<>> firstLine;  // for naming the earlier duplicate
  const std::string source(sourceName);
  auto reportError = [&](int lineNumber, std::string_view reason) {
    log_.WriteError(source + ":" + std::to_string(lineNumber) + ": " + std::string(reason));
  };

  int loaded = 0;
  int lineNumber = 0;
  bool headerSeen = false;
  std::size_t start = 0;
  while (start < content.size()) {
    std::size_t end = content.find('\n', start);
    if (end == std::string_view::npos) end = content.size();
    std::string_view line = content.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.empty() || line.starts_with('#')) continue;

    if (!headerSeen) {
      headerSeen = true;
      if (line == kHeader) continue;
      // Treat the line as a row all the same: a file that only lacks its header still loads.
      reportError(lineNumber, "expected the header \"language<TAB>key<TAB>text\"");
    }

    std::string error;
    std::optional<Row> row = ParseRow(line, error);
    if (!row) {
      reportError(lineNumber, error);
      continue;
    }
    const auto [it, inserted] = firstLine.try_emplace({row->language, row->key}, lineNumber);
    if (!inserted) {
      reportError(lineNumber, "duplicate text for " + std::string(LanguageName(row->language)) + " " +
                                  row->key + " (first on line " + std::to_string(it->second) + ")");
      continue;
    }
    table[row->language].emplace(std::move(row->key), std::move(row->text));
    ++loaded;
  }
  if (!headerSeen) log_.WriteError(source + ": no header line; no texts loaded");

  texts_ = std::move(table);
  log_.Write("Localization: loaded " + std::to_string(loaded) + " texts from " + source);
  RefreshBindings();
  return loaded;
}

const std::string* Localization::Find(Language language, std::string_view key) const {
  const auto byLanguage = texts_.find(language);
  if (byLanguage == texts_.end()) return nullptr;
  const auto byKey = byLanguage->second.find(key);
  return byKey == byLanguage->second.end() ? nullptr : &byKey->second;
}

std::string Localization::GetText(std::string_view key) const { return GetTextIn(current_, key); }

std::string Localization::GetTextIn(Language language, std::string_view key) const {
  const std::string* text = Find(language, key);
  return text ? *text : std::string();
}

bool Localization::HasText(Language language, std::string_view key) const {
  return Find(language, key) != nullptr;
}

std::optional<std::string> Localization::GetFormattedText(std::string_view key,
                                                          std::span<const std::string> args) const {
  const std::string* text = Find(current_, key);
  if (!text || text->empty()) return std::nullopt;
  return FormatPlaceholders(*text, args);
}

std::optional<std::string> Localization::GetFormattedText(std::string_view key,
                                                          std::initializer_list<long long> args) const {
  std::vector<std::string> texts;
  texts.reserve(args.size());
  for (long long n : args) texts.push_back(std::to_string(n));
  return GetFormattedText(key, texts);
}

void Localization::ChangeLanguage(Language language) {
  if (!IsValidLanguage(language)) {
    log_.WriteError("Localization: no language numbered " + std::to_string(static_cast<int>(language)));
    return;
  }
  current_ = language;
  RefreshBindings();
  NotifyListeners();
}

// Both passes walk a snapshot of the ids and look each one up again before calling it, so callbacks can
// change the sets freely: a removed entry is not called, one added during the pass is not called twice (Bind
// has already applied it). Each text is read at the time of the call, so a nested change of language leaves
// every label with the language that ends up current.
void Localization::RefreshBindings() {
  std::vector<BindingId> ids;
  ids.reserve(bindings_.size());
  for (const auto& [id, binding] : bindings_) ids.push_back(id);
  for (BindingId id : ids) {
    const auto it = bindings_.find(id);
    if (it == bindings_.end()) continue;
    const auto apply = it->second.apply;  // keeps the callback alive if it unbinds itself
    (*apply)(GetText(it->second.key));
  }
}

void Localization::NotifyListeners() {
  std::vector<ListenerId> ids;
  ids.reserve(listeners_.size());
  for (const auto& [id, listener] : listeners_) ids.push_back(id);
  for (ListenerId id : ids) {
    const auto it = listeners_.find(id);
    if (it == listeners_.end()) continue;
    const auto listener = it->second;
    (*listener)();
  }
}

Localization::BindingId Localization::Bind(std::string key, std::function<void(const std::string&)> apply) {
  const BindingId id{nextId_++};
  if (!apply) return id;  // nothing to call; the id is still valid for Unbind
  auto shared = std::make_shared<const std::function<void(const std::string&)>>(std::move(apply));
  const std::string text = GetText(key);
  bindings_.emplace(id, Binding{std::move(key), shared});
  (*shared)(text);
  return id;
}

void Localization::Unbind(BindingId id) { bindings_.erase(id); }

Localization::ListenerId Localization::AddListener(std::function<void()> listener) {
  const ListenerId id{nextId_++};
  if (listener) listeners_.emplace(id, std::make_shared<const std::function<void()>>(std::move(listener)));
  return id;
}

void Localization::RemoveListener(ListenerId id) { listeners_.erase(id); }

void Localization::LoadFollowOnScene() {
  if (!followOnScene_) return;
  const std::function<void()> load = followOnScene_;  // the scene change may replace the hook
  load();
}

void Localization::ForEachText(
    const std::function<void(Language, std::string_view key, std::string_view text)>& visit) const {
  for (const auto& [language, keyTexts] : texts_) {
    for (const auto& [key, text] : keyTexts) visit(language, key, text);
  }
}

int Localization::TextCount() const {
  int count = 0;
  for (const auto& [language, keyTexts] : texts_) count += static_cast<int>(keyTexts.size());
  return count;
}

}  // namespace engine
