/*
 * Turns JSON layouts into trees of nodes with UI components, using a theme of colours, icons and
 * styles that loads add to. Files arrive either parsed ahead by ParsedLayouts or read on demand
 * through Parsed, and text goes straight to the parser; both routes end in LoadThemeValue or
 * BuildValue. A theme must be loaded before the layouts that use its names, since a build looks
 * them up at once and does not revisit nodes already made. BuildValue runs a short-lived Build,
 * whose Make merges a node's styles, adds its components and recurses into its children. Errors
 * are logged, and the build goes on where it can.
 */
#include "engine/ui/ui_layout.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/data_file.hpp"
#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/ui.hpp"
#include "engine/ui/ui_operations.hpp"

namespace engine {

using Json = nlohmann::json;

// Bounds of the numbers a layout may hold: positions and sizes in canvas units, font sizes, grid columns.
constexpr float kMaxCanvasUnits = 100000.0f;
constexpr float kMaxFontSize = 1000.0f;
// A float because Number checks it as one; Make converts the accepted value to int afterwards.
constexpr float kMaxColumns = 64.0f;

struct UiLayoutBuilder::Document {
  Json value;  // discarded when the text is not JSON
};

struct ParsedLayouts::Files {
  // Keyed by the lexically normal path, which Parsed must form in the same way to find an entry.
  // The documents are shared, so a builder uses them without copying the JSON.
  std::map<std::string, std::shared_ptr<const UiLayoutBuilder::Document>, std::less<>> byPath;
};

// Everything loaded so far, from all theme loads together. Build holds references to these maps,
// so they must stay in place while a layout is being built.
struct UiLayoutBuilder::Theme {
  std::map<std::string, Color, std::less<>> colors;
  std::map<std::string, std::string, std::less<>> icons;  // UTF-8 of the code point
  // Kept as raw JSON with their own "style" names unexpanded; Resolved expands them for each node,
  // so styles may be loaded in any order.
  std::map<std::string, Json, std::less<>> styles;
};

namespace {

// Encodes one code point as one to four bytes: the lead byte carries the length and top bits, each
// following byte six more. U+E8B8 becomes EE A2 B8. There is no range check here; LoadThemeValue
// rejects 0 and anything above 0x10FFFF first.
std::string Utf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

// Accepts exactly #rrggbb or #rrggbbaa, in either letter case; a single bad digit rejects the
// whole text. "#ff8000" gives 1, 128/255, 0 and alpha 1.
std::optional<Color> ParseHexColor(std::string_view s) {
  if (s.empty() || s[0] != '#' || (s.size() != 7 && s.size() != 9)) return std::nullopt;
  // Alpha starts at 1 and keeps that value for the seven-character form, whose loop ends after
  // three channels.
  float c[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
    unsigned v = 0;
    for (int k = 0; k < 2; ++k) {
      const char ch = s[1 + i * 2 + static_cast<std::size_t>(k)];
      v <<= 4;
      if (ch >= '0' && ch <= '9') {
        v |= static_cast<unsigned>(ch - '0');
      } else if (ch >= 'a' && ch <= 'f') {
        v |= static_cast<unsigned>(ch - 'a' + 10);
      } else if (ch >= 'A' && ch <= 'F') {
        v |= static_cast<unsigned>(ch - 'A' + 10);
      } else {
        return std::nullopt;
      }
    }
    c[i] = static_cast<float>(v) / 255.0f;
  }
  return Color{c[0], c[1], c[2], c[3]};
}

// Merges `over` into `base`: objects key by key (recursively), anything else replaced. `skip`: a key of
// `over` itself left out.
void MergeInto(Json& base, const Json& over, std::string_view skip = {}) {
  if (!base.is_object() || !over.is_object()) {
    base = over;
    return;
  }
  for (auto it = over.begin(); it != over.end(); ++it) {
    // Style names are expanded by Resolved before the merge, so the key itself is not carried into
    // the result.
    if (it.key() == "style" || it.key() == skip) continue;
    if (base.contains(it.key())) {
      MergeInto(base[it.key()], it.value());
    } else {
      base[it.key()] = it.value();
    }
  }
}

bool ReadFile(const std::filesystem::path& file, std::string& out, std::string& error) {
  auto text = ReadDataFile(file, error);
  if (!text) return false;
  out = std::move(*text);
  return true;
}

}  // namespace

// Keeps references only: the log and the operations must outlive the builder, and the operations
// also the buttons it builds, whose listeners point to them.
UiLayoutBuilder::UiLayoutBuilder(Log& log, UiOperations& operations)
    : log_(log), operations_(operations), theme_(std::make_unique<Theme>()) {}

// Defined here because the unique_ptr needs the complete Theme to delete it, and the header only
// declares that type.
UiLayoutBuilder::~UiLayoutBuilder() = default;

std::string UiLayoutBuilder::IconText(std::string_view name) const {
  auto it = theme_->icons.find(name);
  return it == theme_->icons.end() ? std::string() : it->second;
}

Color UiLayoutBuilder::ThemeColor(std::string_view name, Color fallback) const {
  auto it = theme_->colors.find(name);
  return it == theme_->colors.end() ? fallback : it->second;
}

ParsedLayouts::ParsedLayouts() : files_(std::make_unique<Files>()) {}
ParsedLayouts::~ParsedLayouts() = default;

std::size_t ParsedLayouts::fileCount() const { return files_->byPath.size(); }

// The result is never null: a folder that cannot be opened gives an empty set, and the builder
// then reads each file when it is asked for.
std::shared_ptr<const ParsedLayouts> ParsedLayouts::ReadFolder(const std::filesystem::path& folder) {
  // Plain new, because the constructor is private and make_shared could not call it.
  std::shared_ptr<ParsedLayouts> parsed(new ParsedLayouts());
  std::error_code ec;
  // The error_code forms keep a failing directory read from throwing; an error ends the walk with
  // what was gathered so far.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::filesystem::path& file = it->path();
    if (file.extension() != ".json" || !it->is_regular_file(ec)) continue;
    std::string text;
    std::string error;
    if (!ReadFile(file, text, error)) continue;  // the builder reads it again and says why
    auto document = std::make_shared<UiLayoutBuilder::Document>();
    // With exceptions off, malformed text gives a discarded value, which is stored like any other
    // so that the load or build reports it under the file's name.
    document->value = Json::parse(text, nullptr, false);
    parsed->files_->byPath.emplace(file.lexically_normal().string(), std::move(document));
  }
  return parsed;
}

// A file found in the read-ahead set is not opened again; one read here is not kept, so asking
// twice reads it twice. `what` only words the error message.
std::shared_ptr<const UiLayoutBuilder::Document> UiLayoutBuilder::Parsed(const std::filesystem::path& file,
                                                                         const char* what) {
  if (parsed_) {
    const auto& files = parsed_->files_->byPath;
    // The comparison is purely lexical: "ui/./menu.json" finds "ui/menu.json", but an absolute
    // path does not find a relative one and falls through to reading the file.
    if (auto it = files.find(file.lexically_normal().string()); it != files.end()) return it->second;
  }
  std::string text;
  std::string error;
  if (!ReadFile(file, text, error)) {
    log_.WriteError(std::string("cannot read the UI ") + what + " " + file.string() + " (" + error + ")");
    return nullptr;
  }
  auto document = std::make_shared<Document>();
  document->value = Json::parse(text, nullptr, false);
  return document;
}

bool UiLayoutBuilder::LoadTheme(const std::filesystem::path& file) {
  const std::shared_ptr<const Document> theme = Parsed(file, "theme");
  return theme != nullptr && LoadThemeValue(*theme, file.string());
}

bool UiLayoutBuilder::LoadThemeText(std::string_view json, std::string_view source) {
  return LoadThemeValue(Document{Json::parse(json, nullptr, false)}, source);
}

// Bad colours and icons are logged and skipped one by one, so false can also mean that the rest
// was loaded. Only a document that is not an object leaves the theme untouched. A missing section
// is no error.
bool UiLayoutBuilder::LoadThemeValue(const Document& document, std::string_view source) {
  const Json& theme = document.value;
  if (theme.is_discarded() || !theme.is_object()) {
    log_.WriteError(std::string(source) + ": not a JSON object; the UI theme is not loaded");
    return false;
  }
  bool ok = true;
  if (const auto c = theme.find("colors"); c != theme.end() && c->is_object()) {
    for (auto it = c->begin(); it != c->end(); ++it) {
      const auto color = it->is_string() ? ParseHexColor(it->get<std::string>()) : std::nullopt;
      if (!color) {
        log_.WriteError(std::string(source) + ": colour '" + it.key() + "' is not #rrggbb or #rrggbbaa");
        ok = false;
        continue;
      }
      theme_->colors[it.key()] = *color;
    }
  }
  if (const auto i = theme.find("icons"); i != theme.end() && i->is_object()) {
    for (auto it = i->begin(); it != i->end(); ++it) {
      // Zero doubles as the mark for "not valid", so code point 0 cannot be an icon.
      unsigned long code = 0;
      if (it->is_string()) {
        const std::string hex = it->get<std::string>();
        char* end = nullptr;
        code = std::strtoul(hex.c_str(), &end, 16);
        // The whole text must be consumed: "e8b8" is taken, while "e8xy" stops at the x and is
        // refused. A number too large for strtoul comes back as its maximum, which the range check
        // below refuses.
        if (hex.empty() || *end != '\0') code = 0;
      }
      if (code == 0 || code > 0x10FFFF) {
        log_.WriteError(std::string(source) + ": icon '" + it.key() + "' is not a hexadecimal code point");
        ok = false;
        continue;
      }
      theme_->icons[it.key()] = Utf8(static_cast<char32_t>(code));
    }
  }
  if (const auto s = theme.find("styles"); s != theme.end() && s->is_object()) {
    // Stored without checking; an unknown style named inside one is reported only when a node uses
    // it.
    for (auto it = s->begin(); it != s->end(); ++it) theme_->styles[it.key()] = it.value();
  }
  return ok;
}

Node* UiLayoutBuilder::BuildFile(const std::filesystem::path& file, Node& parent) {
  const std::shared_ptr<const Document> layout = Parsed(file, "layout");
  return layout != nullptr ? BuildValue(*layout, file.string(), parent) : nullptr;
}

namespace {

// One layout file's build: the theme, where errors go, and what the nodes call.
class Build {
 public:
  // Copies nothing but the view and the references, so a Build must not outlive the theme maps or
  // the source name it was given.
  Build(const std::map<std::string, Color, std::less<>>& colors,
        const std::map<std::string, std::string, std::less<>>& icons,
        const std::map<std::string, Json, std::less<>>& styles, UiOperations& operations, Log& log,
        std::string_view source)
      : colors_(colors),
        icons_(icons),
        styles_(styles),
        operations_(operations),
        log_(log),
        source_(source) {}

  // Makes one node with its subtree and returns it, or null when the entry has no usable name. A
  // refused entry takes its children with it, while its siblings are still built.
  Node* Make(const Json& entry, Node& parent) {
    if (!entry.is_object()) {
      Error("a node is not a JSON object");
      return nullptr;
    }
    // The merged copy has to live to the end of this call, since the iterators below point into
    // it. The name may come from a style, which is why it is checked after the merge and before
    // anything is created.
    const Json node = Resolved(entry);
    const auto name = node.find("name");
    if (name == node.end() || !name->is_string() || name->get<std::string>().empty()) {
      Error("a node has no \"name\"");
      return nullptr;
    }
    Node& n = parent.CreateChild(name->get<std::string>());
    // The helpers below name this node in their error lines, so it is set before the first of them
    // runs.
    path_ = n.name();
    // Gives the node its RectTransform even when the layout holds no position at all; a grid can
    // only place children that have one.
    Place(node, n);
    if (const auto g = node.find("group"); g != node.end()) AddGroup(*g, n);
    if (const auto i = node.find("image"); i != node.end()) AddImage(*i, n);
    if (const auto l = node.find("label"); l != node.end()) AddLabel(*l, n);
    if (const auto i = node.find("icon"); i != node.end()) AddIcon(*i, n);
    if (const auto b = node.find("button"); b != node.end()) AddButton(*b, n);
    if (const auto b = node.find("back"); b != node.end()) {
      if (b->is_string()) {
        auto& target = n.AddComponent<BackTarget>();
        target.operation = b->get<std::string>();
        target.playScreen = node.value("playScreen", false);
      } else {
        Error(n.name() + ": \"back\" names an operation");
      }
    }
    if (const auto a = node.find("safeArea"); a != node.end()) AddSafeArea(*a, n);
    if (const auto v = node.find("scroll"); v != node.end()) {
      if (v->is_object()) {
        n.AddComponent<ScrollView>().wheelStep = Number(*v, "wheelStep", 120.0f, 1.0f, 10000.0f);
      } else {
        Error(n.name() + ": \"scroll\" is {\"wheelStep\"}");
      }
    }
    if (const auto t = node.find("tags"); t != node.end() && t->is_array()) {
      // Entries that are not text are dropped without an error.
      auto& tags = n.AddComponent<LayoutTags>();
      for (const Json& tag : *t)
        if (tag.is_string()) tags.tags.push_back(tag.get<std::string>());
    }
    const Json* children = nullptr;
    // Resolved leaves the node's own children out, so they are read from `entry`. They replace
    // those of a style as a whole; the two lists are not joined.
    if (const auto own = entry.find("children"); own != entry.end()) {
      children = &*own;
    } else if (const auto styled = node.find("children"); styled != node.end()) {
      children = &*styled;
    }
    if (children != nullptr) {
      if (!children->is_array()) {
        Error(n.name() + ": \"children\" is a list");
      } else {
        // The result is ignored on purpose of the flow: a child that could not be made has already
        // logged its line, and the next one follows.
        for (const Json& child : *children) Make(child, n);
      }
    }
    if (const auto g = node.find("grid"); g != node.end() && g->is_object()) {
      // Comes after the children, because Arrange places the ones that exist and overwrites the
      // anchors, pivot, size and position they read from their own properties.
      auto& grid = n.AddComponent<GridLayout>();
      // The range check makes the conversion to int well defined; a fraction is cut off, so 2.7
      // gives 2 columns.
      grid.columns = static_cast<int>(Number(*g, "columns", 1.0f, 1.0f, kMaxColumns));
      if (const auto c = g->find("cell"); c != g->end()) grid.cell = ReadVec2(*c, grid.cell, "cell");
      if (const auto c = g->find("gap"); c != g->end()) grid.gap = ReadVec2(*c, grid.gap, "gap");
      grid.Arrange();
    }
    // Only an explicit false acts. It comes last, when the components and children are already in
    // place.
    if (const auto a = node.find("active"); a != node.end() && a->is_boolean() && !a->get<bool>())
      n.SetActive(false);
    return &n;
  }

 private:
  void Error(const std::string& why) { log_.WriteError(std::string(source_) + ": " + why); }

  // A number of the layout under `key` of `object`: finite and from `low` to `high`, else one line and
  // `fallback`. Keeps values no screen holds away from the float and integer conversions.
  float Number(const Json& object, const char* key, float fallback, float low, float high) {
    // find gives end() on a value that is not an object too, so such a value yields the fallback
    // here without a line of its own.
    const auto it = object.find(key);
    if (it == object.end()) return fallback;
    if (it->is_number()) {
      // Compared as a double before narrowing, since a value such as 1e300 does not fit a float.
      const double v = it->get<double>();
      if (std::isfinite(v) && v >= low && v <= high) return static_cast<float>(v);
    }
    std::ostringstream range;
    range << low << " to " << high;
    Error(path_ + ": \"" + key + "\" must be a number from " + range.str());
    return fallback;
  }

  // The node's properties over those of its styles (a style may name styles of its own). The node's own
  // "children" are left where they are, for Make to read there: copied, each level of a layout would copy
  // the whole tree below it once more.
  Json Resolved(const Json& entry, int depth = 0) {
    Json out = Json::object();
    const auto style = entry.find("style");
    // The depth limit ends styles that name each other in a circle: from a node, up to eight
    // levels are followed, and deeper style names are ignored.
    if (style != entry.end() && depth < 8) {
      std::vector<std::string> names;
      if (style->is_string()) names.push_back(style->get<std::string>());
      if (style->is_array())
        for (const Json& s : *style)
          if (s.is_string()) names.push_back(s.get<std::string>());
      // Merged in list order, so for ["panel", "warning"] a property held by both comes from
      // "warning".
      for (const std::string& name : names) {
        auto it = styles_.find(name);
        if (it == styles_.end()) {
          Error("unknown style '" + name + "'");
          continue;
        }
        MergeInto(out, Resolved(it->second, depth + 1));
      }
    }
    // The entry goes in last, which is what makes its own properties win. Below depth 0 the entry
    // is a style, and its "children" are copied so that Make can fall back on them.
    MergeInto(out, entry, depth == 0 ? "children" : "");
    return out;
  }

  // Takes both numbers or neither: [10, 200000] gives the whole fallback, not a mix of the two.
  Vec2 ReadVec2(const Json& j, Vec2 fallback, const char* what) {
    const auto fits = [](const Json& v) {
      // The type test must come first, as get<double> throws on a value that is not a number.
      return v.is_number() && std::isfinite(v.get<double>()) && std::abs(v.get<double>()) <= kMaxCanvasUnits;
    };
    if (j.is_array() && j.size() == 2 && fits(j[0]) && fits(j[1]))
      return {static_cast<float>(j[0].get<double>()), static_cast<float>(j[1].get<double>())};
    Error(path_ + ": \"" + what + "\" is [x, y]");
    return fallback;
  }

  // Hex is tried before the theme, so a theme colour whose name is itself a valid hex colour is
  // not reached from a layout.
  Color ReadColor(const Json& j, Color fallback) {
    if (j.is_string()) {
      const std::string s = j.get<std::string>();
      if (auto c = ParseHexColor(s)) return *c;
      if (auto it = colors_.find(s); it != colors_.end()) return it->second;
    }
    Error(path_ + ": colour " + j.dump() + " is neither #rrggbb(aa) nor a theme colour");
    return fallback;
  }

  // The order decides which property wins: "stretch" first, then "anchor" for both corners, then
  // the single corners. "anchor" [0.5, 1] with "anchorMax" [1, 1] leaves anchorMin at (0.5, 1) and
  // anchorMax at (1, 1).
  void Place(const Json& node, Node& n) {
    auto& rt = n.AddComponent<RectTransform>();
    if (const auto s = node.find("stretch"); s != node.end())
      rt.Stretch(Number(node, "stretch", 0.0f, -kMaxCanvasUnits, kMaxCanvasUnits));
    if (const auto a = node.find("anchor"); a != node.end())
      rt.anchorMin = rt.anchorMax = ReadVec2(*a, rt.anchorMin, "anchor");
    if (const auto a = node.find("anchorMin"); a != node.end())
      rt.anchorMin = ReadVec2(*a, rt.anchorMin, "anchorMin");
    if (const auto a = node.find("anchorMax"); a != node.end())
      rt.anchorMax = ReadVec2(*a, rt.anchorMax, "anchorMax");
    if (const auto p = node.find("pivot"); p != node.end()) rt.pivot = ReadVec2(*p, rt.pivot, "pivot");
    if (const auto p = node.find("pos"); p != node.end()) rt.anchoredPosition = ReadVec2(*p, {}, "pos");
    if (const auto s = node.find("size"); s != node.end()) rt.sizeDelta = ReadVec2(*s, rt.sizeDelta, "size");
  }

  void AddSafeArea(const Json& a, Node& n) {
    if (!a.is_object()) {
      Error(path_ + ": \"safeArea\" is {\"margin\", \"maxAspect\", \"lift\"}");
      return;
    }
    auto& area = n.AddComponent<SafeArea>();
    area.margin = Number(a, "margin", 0.0f, 0.0f, kMaxCanvasUnits);
    area.maxAspect = Number(a, "maxAspect", 0.0f, 0.0f, kMaxCanvasUnits);
    area.lift = a.value("lift", false);
  }

  void AddGroup(const Json& g, Node& n) {
    auto& group = n.AddComponent<CanvasGroup>();
    group.alpha = Number(g, "alpha", 1.0f, 0.0f, 1.0f);
    // value() throws when the key holds another type or `g` is not an object; BuildValue catches
    // that and stops the layout there. The other flags and texts read with value() behave the same
    // way.
    group.interactable = g.value("interactable", true);
    group.blocksRaycasts = g.value("blocksRaycasts", true);
  }

  void AddImage(const Json& i, Node& n) {
    auto& image = n.AddComponent<Image>();
    image.picture = i.value("picture", std::string());
    // Opaque white both when no colour is given and when the given one is unknown; only the latter
    // is logged.
    image.color = i.contains("color") ? ReadColor(i["color"], {1, 1, 1, 1}) : Color{1, 1, 1, 1};
    image.sliceBorder = Number(i, "slice", 0.0f, 0.0f, kMaxCanvasUnits);
    image.raycastTarget = i.value("raycast", true);
    image.drawnOnce = i.value("drawnOnce", false);
  }

  // The part shared by texts and icons. It leaves text, key and font to the caller, and sets wrap,
  // so a caller that wants another value must assign it afterwards.
  void FillLabel(const Json& l, Label& label, float defaultSize) {
    label.fontSize = Number(l, "size", defaultSize, 1.0f, kMaxFontSize);
    // The minimum never exceeds the font size: with "size" 20 and "minSize" 26, both end up as 20.
    label.minFontSize = std::min(label.fontSize, Number(l, "minSize", label.minFontSize, 1.0f, kMaxFontSize));
    label.color = l.contains("color") ? ReadColor(l["color"], {1, 1, 1, 1}) : Color{1, 1, 1, 1};
    const std::string align = l.value("align", std::string("center"));
    // Any other word, misspelt ones included, means centred and is not reported.
    label.alignment = align == "left"    ? TextAlign::Left
                      : align == "right" ? TextAlign::Right
                                         : TextAlign::Center;
    label.wrap = l.value("wrap", true);
  }

  void AddLabel(const Json& l, Node& n) {
    if (!l.is_object()) {
      Error(path_ + ": \"label\" is an object");
      return;
    }
    auto& label = n.AddComponent<Label>();
    FillLabel(l, label, 40.0f);
    label.text = l.value("text", std::string());
    // Bound when the component wakes, so the text follows the language from then on.
    label.textKey = l.value("key", std::string());
  }

  void AddIcon(const Json& i, Node& n) {
    // The short form "close" becomes {"name": "close"}, so both forms share the code below and the
    // short one gets the default size and colour.
    const Json entry = i.is_string() ? Json{{"name", i}} : i;
    const std::string name = entry.value("name", std::string());
    // Looked up before the component is added, so an unknown icon leaves no empty label on the
    // node.
    auto it = icons_.find(name);
    if (it == icons_.end()) {
      Error(path_ + ": unknown icon '" + name + "'");
      return;
    }
    auto& label = n.AddComponent<Label>();
    FillLabel(entry, label, 64.0f);
    label.wrap = false;
    label.font = LabelFont::Icons;
    label.text = it->second;
  }

  // Connects clicks to operations by name. The names are not checked here; each is handed to
  // Invoke when the click happens.
  void AddButton(const Json& b, Node& n) {
    auto& button = n.AddComponent<Button>();
    button.interactable = b.value("interactable", true);
    button.firstFocus = b.value("firstFocus", false);
    button.focusable = b.value("focusable", true);
    std::vector<std::string> names;
    if (const auto c = b.find("onClick"); c != b.end()) {
      if (c->is_string()) names.push_back(c->get<std::string>());
      if (c->is_array())
        for (const Json& op : *c)
          if (op.is_string()) names.push_back(op.get<std::string>());
    }
    // The listeners capture this pointer rather than `this`, because the Build is gone once
    // BuildValue returns while the buttons live on.
    UiOperations* ops = &operations_;
    // One listener for each name, added in list order, each owning its own copy of the text.
    for (std::string& op : names) button.AddListener([ops, op = std::move(op)] { ops->Invoke(op); });
  }

  const std::map<std::string, Color, std::less<>>& colors_;
  const std::map<std::string, std::string, std::less<>>& icons_;
  const std::map<std::string, Json, std::less<>>& styles_;
  UiOperations& operations_;
  Log& log_;
  std::string_view source_;
  // Name of the node made most recently, without its parents; used only in error lines.
  std::string path_;
};

// Visits a node before its children, which gives the order FindTagged promises. A tag listed twice
// on one node still adds that node once.
void CollectTagged(Node& n, std::string_view tag, std::vector<Node*>& out) {
  if (const auto* t = n.GetComponent<LayoutTags>();
      t != nullptr && std::find(t->tags.begin(), t->tags.end(), tag) != t->tags.end())
    out.push_back(&n);
  for (std::size_t i = 0; i < n.childCount(); ++i) CollectTagged(*n.GetChild(i), tag, out);
}

}  // namespace

Node* UiLayoutBuilder::BuildText(std::string_view json, std::string_view source, Node& parent) {
  // The temporary Document lives until BuildValue returns, which is long enough as the build
  // finishes within that call.
  return BuildValue(Document{Json::parse(json, nullptr, false)}, source, parent);
}

Node* UiLayoutBuilder::BuildValue(const Document& document, std::string_view source, Node& parent) {
  const Json& layout = document.value;
  if (layout.is_discarded()) {
    log_.WriteError(std::string(source) + ": not valid JSON; the layout is not built");
    return nullptr;
  }
  Build build(theme_->colors, theme_->icons, theme_->styles, operations_, log_, source);
  Node* made = nullptr;
  // Lets the handler below tell whether the layout's root had been added before the exception.
  const std::size_t childrenBefore = parent.childCount();
  try {
    made = build.Make(layout, parent);
  } catch (const Json::exception& e) {
    // A property of the wrong type (a text where a flag belongs): what was built so far stays.
    log_.WriteError(std::string(source) + ": a property has the wrong type (" + e.what() +
                    "); the rest of the layout is not built");
    // The throw skipped the assignment to `made`. Make appends the root to `parent`, so a grown
    // child count means that the last child is the partly built root, and the caller still gets
    // it.
    if (parent.childCount() > childrenBefore) made = parent.GetChild(parent.childCount() - 1);
  }
  // The parent may be a grid built earlier; its rows are placed again to take in the new child.
  if (auto* grid = parent.GetComponent<GridLayout>()) grid->Arrange();
  return made;
}

// Places children by index without looking at whether they are active, so a hidden child keeps its
// cell. Call it again after adding or removing children or changing the fields.
void GridLayout::Arrange() {
  const Node& n = node();
  const std::size_t count = n.childCount();
  // `columns` is a public field that code may set to 0 or less; at least 1 keeps the divisions
  // below valid.
  const std::size_t perRow = static_cast<std::size_t>(std::max(1, columns));
  for (std::size_t i = 0; i < count; ++i) {
    auto* rt = n.GetChild(i)->GetComponent<RectTransform>();
    // A child without a RectTransform is not placed, but its index still uses up a cell.
    if (rt == nullptr) continue;
    const std::size_t row = i / perRow;
    // With 5 children in 3 columns, row 1 holds min(3, 5 - 3) = 2, so its columns are -0.5 and
    // 0.5. For cells of 100 and a gap of 10 that puts them at x -55 and 55, while row 0 has -110,
    // 0 and 110.
    const std::size_t inRow = std::min(perRow, count - row * perRow);  // a short last row is centred too
    const float col = static_cast<float>(i % perRow) - (static_cast<float>(inRow) - 1.0f) * 0.5f;
    // Both anchors at the parent's top centre and the pivot at the child's centre: positions below
    // are cell centres, with y negative downwards. For cells of 100 and a gap of 10, row 0 lies at
    // -50 and row 1 at -160.
    rt->anchorMin = rt->anchorMax = {0.5f, 1.0f};
    rt->pivot = {0.5f, 0.5f};
    rt->sizeDelta = cell;
    rt->anchoredPosition = {col * (cell.x + gap.x),
                            -(static_cast<float>(row) * (cell.y + gap.y) + cell.y * 0.5f)};
  }
}

// Searches the tree afresh on each call and gives an empty list when nothing matches. The pointers
// do not own the nodes.
std::vector<Node*> FindTagged(Node& root, std::string_view tag) {
  std::vector<Node*> out;
  CollectTagged(root, tag, out);
  return out;
}

}  // namespace engine
