#pragma once
// The localization service: one table of texts by (language, key), loaded from a tab-separated data file, a
// current language, and the labels bound to keys that are refreshed whenever the language changes. Owned by
// the application and passed by reference.
//
// Data format (UTF-8): a header line "language<TAB>key<TAB>text", then one row per text such as
// "English<TAB>TxtLevelNum<TAB>Level {0}". Empty lines and lines starting with '#' are skipped. In the text,
// "\n" stands for a newline, "\t" for a tab and "\\" for a backslash. Audio and picture entries are rows like
// any other whose text is an asset file name. A key holds at most 64 bytes and a text at most 1000 (as
// written in the file); a longer row is reported and skipped.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/text/language.hpp"

namespace engine {

// The indices of the well-formed placeholders "{0}", "{1}", ... in the order they appear (repeats included).
// Braces around anything but decimal digits are plain text.
std::vector<int> PlaceholderIndices(std::string_view text);

// Replaces every placeholder {i} with args[i]; a placeholder without an argument is left as it is.
std::string FormatPlaceholders(std::string_view text, std::span<const std::string> args);

class Localization {
 public:
  enum class BindingId : std::uint64_t {};
  enum class ListenerId : std::uint64_t {};

  explicit Localization(Log& log);
  Localization(const Localization&) = delete;
  Localization& operator=(const Localization&) = delete;

  // Each load replaces the whole table with what the source holds and returns the number of rows loaded.
  // A malformed row is reported as one error line "<source>:<line>: <reason>" and skipped; the rest still
  // load. Bound labels are refreshed with the new texts (listeners are not told: the language is unchanged).
  int LoadFile(const std::filesystem::path& path);
  int LoadText(std::string_view content, std::string_view sourceName);

  // The key's text in the current language; empty when there is none.
  std::string GetText(std::string_view key) const;
  // The key's text with each {i} replaced by args[i]; nullopt when the text is missing or empty.
  std::optional<std::string> GetFormattedText(std::string_view key, std::span<const std::string> args) const;
  std::optional<std::string> GetFormattedText(std::string_view key,
                                              std::initializer_list<long long> args) const;

  // Asset file names held by the audio ("Hello") and picture ("LocalizedSprite") entries.
  std::string GetAudio(std::string_view key) const { return GetText(key); }
  std::string GetPicture(std::string_view key) const { return GetText(key); }

  // Makes `language` current, calls every bound label's setter with its key's new text, then every listener.
  // A value outside the 34 languages is refused with an error line and changes nothing.
  void ChangeLanguage(Language language);
  Language CurrentLanguage() const { return current_; }

  // `apply` receives the key's text now and again at every change of language. Callbacks may bind, unbind,
  // add or remove (themselves or others) while a change is running; what was removed is not called again.
  BindingId Bind(std::string key, std::function<void(const std::string&)> apply);
  void Unbind(BindingId id);
  ListenerId AddListener(std::function<void()> listener);
  void RemoveListener(ListenerId id);

  // The scene to go on to after a language has been picked; loading does nothing while none is set.
  void SetFollowOnScene(std::function<void()> load) { followOnScene_ = std::move(load); }
  void LoadFollowOnScene();

  // Read access for tools and tests.
  bool HasText(Language language, std::string_view key) const;
  // The key's text in `language` (not only the current one); empty when there is none.
  std::string GetTextIn(Language language, std::string_view key) const;
  // Every (language, key, text), by language number and then by key.
  void ForEachText(
      const std::function<void(Language, std::string_view key, std::string_view text)>& visit) const;
  int TextCount() const;

 private:
  using KeyTexts = std::map<std::string, std::string, std::less<>>;

  struct Binding {
    std::string key;
    std::shared_ptr<const std::function<void(const std::string&)>> apply;
  };

  const std::string* Find(Language language, std::string_view key) const;
  void RefreshBindings();
  void NotifyListeners();

  Log& log_;
  std::map<Language, KeyTexts> texts_;
  Language current_ = Language::English;
  // Ordered by id, which is the order of binding; the callbacks are shared so that one stays alive while it
  // runs even if it unbinds itself.
  std::map<BindingId, Binding> bindings_;
  std::map<ListenerId, std::shared_ptr<const std::function<void()>>> listeners_;
  std::uint64_t nextId_ = 1;
  std::function<void()> followOnScene_;
};

}  // namespace engine
