#include "engine/text/localization.hpp"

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

// A row's fields: the first three and how many there are in all (a row of the format has exactly three).
struct Fields {
  std::string_view field[3];
  std::size_t count = 0;
};

Fields SplitTabs(std::string_view line) {
  Fields fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t tab = line.find('\t', start);
    if (fields.count < 3)
      fields.field[fields.count] = line.substr(start, tab == line.npos ? line.npos : tab - start);
    ++fields.count;
    if (tab == std::string_view::npos) return fields;
    start = tab + 1;
  }
}

struct Row {
  Language language;
  std::string key;
  std::string text;
};

// The language a row names; rows come grouped by language, so the last one read is tried first.
class LanguageReader {
 public:
  std::optional<Language> Read(std::string_view name) {
    if (name != lastName_) {
      lastName_ = name;
      last_ = ParseLanguage(name);
    }
    return last_;
  }

 private:
  std::string_view lastName_;
  std::optional<Language> last_;
};

// Parses one data row, or says in `error` why it is malformed.
std::optional<Row> ParseRow(std::string_view line, LanguageReader& languages, std::string& error) {
  const Fields fields = SplitTabs(line);
  if (fields.count != 3) {
    error = "expected 3 tab-separated columns, found " + std::to_string(fields.count);
    return std::nullopt;
  }
  const std::string_view name = fields.field[0];
  const std::string_view key = fields.field[1];
  const std::string_view raw = fields.field[2];
  const std::optional<Language> language = languages.Read(name);
  if (!language) {
    error = "unknown language \"" + std::string(name) + "\"";
    return std::nullopt;
  }
  if (key.empty()) {
    error = "empty key";
    return std::nullopt;
  }
  if (key.size() > kMaxKeyBytes || raw.size() > kMaxTextBytes) {
    error = key.size() > kMaxKeyBytes
                ? "key longer than " + std::to_string(kMaxKeyBytes) + " bytes"
                : "text of " + std::string(key) + " longer than " + std::to_string(kMaxTextBytes) + " bytes";
    return std::nullopt;
  }
  if (!IsValidUtf8(key) || !IsValidUtf8(raw)) {
    error = "invalid UTF-8";
    return std::nullopt;
  }
  std::optional<std::string> text =
      raw.find('\\') == std::string_view::npos ? std::string(raw) : Unescape(raw);
  if (!text) {
    error = "bad escape in text (only \\n, \\t and \\\\ are allowed)";
    return std::nullopt;
  }
  return Row{*language, std::string(key), std::move(*text)};
}

// Calls `visit(lineNumber, line)` for each line of `content` that holds a row or the header, until it
// returns false.
template <class Visit>
void ForEachLine(std::string_view content, Visit visit) {
  int lineNumber = 0;
  std::size_t start = 0;
  while (start < content.size()) {
    std::size_t end = content.find('\n', start);
    if (end == std::string_view::npos) end = content.size();
    std::string_view line = content.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.empty() || line.starts_with('#')) continue;
    if (!visit(lineNumber, line)) return;
  }
}

// The line of the first well-formed row of `language` and `key` in `content` (a later one is a duplicate).
int FirstLineOf(std::string_view content, Language language, std::string_view key) {
  int found = 0;
  LanguageReader languages;
  ForEachLine(content, [&](int lineNumber, std::string_view line) {
    std::string error;
    const std::optional<Row> row = ParseRow(line, languages, error);
    if (row && row->language == language && row->key == key) found = lineNumber;
    return found == 0;
  });
  return found;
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
  const std::string source(sourceName);
  auto reportError = [&](int lineNumber, std::string_view reason) {
    log_.WriteError(source + ":" + std::to_string(lineNumber) + ": " + std::string(reason));
  };

  int loaded = 0;
  bool headerSeen = false;
  LanguageReader languages;
  ForEachLine(content, [&](int lineNumber, std::string_view line) {
    if (!headerSeen) {
      headerSeen = true;
      if (line == kHeader) return true;
      // Treat the line as a row all the same: a file that only lacks its header still loads.
      reportError(lineNumber, "expected the header \"language<TAB>key<TAB>text\"");
    }

    std::string error;
    std::optional<Row> row = ParseRow(line, languages, error);
    if (!row) {
      reportError(lineNumber, error);
      return true;
    }
    KeyTexts& texts = table[row->language];
    const auto hint = texts.lower_bound(row->key);
    if (hint != texts.end() && hint->first == row->key) {
      reportError(lineNumber, "duplicate text for " + std::string(LanguageName(row->language)) + " " +
                                  row->key + " (first on line " +
                                  std::to_string(FirstLineOf(content, row->language, row->key)) + ")");
      return true;
    }
    texts.emplace_hint(hint, std::move(row->key), std::move(row->text));
    ++loaded;
    return true;
  });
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
