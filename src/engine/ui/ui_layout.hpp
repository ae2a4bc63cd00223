#pragma once
// Builds UI node trees from layout data (JSON), so that screens and pop-ups are files, not code. One
// builder serves every layout; a theme shared by all of them holds named colours, icons and styles.
//
// A layout is one node object; each node object may hold:
//   "name"      (required) the node's name; "active": false builds it hidden
//   "style"     a style name, or a list of them, whose properties come first (the node's own win)
//   "anchor" [x, y] (both anchors), "anchorMin", "anchorMax", "pivot", "pos" [x, y], "size" [w, h],
//   "stretch"   a margin: anchors on all four sides of the parent, inset by it
//   "image"     {"picture", "color", "slice", "raycast", "drawnOnce"}: with "drawnOnce": true an opaque panel
//               that seldom changes (the banner) is drawn with all it holds into a picture of its own, which
//               is copied while they draw the same (see Image::drawnOnce)
//   "label"     {"text" | "key", "size", "minSize", "color", "align": "left|center|right", "wrap"}: a text
//               too large for its box shrinks, down to "minSize" (26 by default); one still too tall there
//               grows its box, and what holds and follows it makes room (BoxGrowth, box_growth.hpp): size
//               a box for its text in the languages that need the least room
//   "icon"      an icon name of the theme, or {"name", "size", "color"}: a label drawn with the icon font
//   "group"     {"alpha", "interactable", "blocksRaycasts"}: an opacity group
//   "button"    {"onClick": "Operation" | ["Op", ...], "interactable", "focusable", "firstFocus"}: clicks
//               run the named operations; "focusable": false keeps the keyboard focus off it; "firstFocus":
//               true makes it the control the keys' focus goes to first on its screen or pop-up (else that
//               is its first control)
//   "safeArea"  {"margin", "maxAspect", "lift"}: the node covers its parent's safe area, or with "lift": true
//               keeps its size and rises above the bottom inset (see SafeArea in ui.hpp)
//   "scroll"    {"wheelStep"}: the node is a viewport over its children, which scroll (see ScrollView)
//   "back"      an operation that the back control runs while this node is shown (the pop-up's close);
//               with "playScreen": true the node is where play happens (see BackTarget)
//   "grid"      {"columns", "cell" [w, h], "gap" [x, y]}: places the children in rows (see GridLayout)
//   "tags"      names that scene code looks nodes up by (FindTagged)
//   "children"  a list of node objects
// Colours are "#rrggbb", "#rrggbbaa" or a theme colour's name. Positions and sizes are canvas units, finite
// and within +-100000; font sizes 1 to 1000, "alpha" 0 to 1, grid columns 1 to 64 (else one line and the
// default). A property of the wrong type ends the build of that layout with one line.
//
// A theme file holds {"colors": {NAME: colour}, "icons": {NAME: "e8b8"}, "styles": {NAME: node-properties}}.
// Errors (a malformed file, an unknown style, icon or colour) are logged as one line each with the file's
// name; what can still be built is built, and a file that cannot be read builds nothing.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine {

class Log;
class Node;
class UiOperations;

// The layout's "tags" of a node.
class LayoutTags : public Component {
 public:
  std::vector<std::string> tags;
};

// Places the children of its node in a grid: `columns` cells of `cell` size per row, `gap` apart, the rows
// centred across the node and stacked down from its top. The builder arranges a node when its layout is
// built and again whenever it builds a layout into it.
class GridLayout : public Component {
 public:
  int columns = 1;
  Vec2 cell{100.0f, 100.0f};
  Vec2 gap{};
  void Arrange();
};

// The layout and theme files of a folder, read and parsed ahead of their build (on a worker, while the
// window opens): a builder given them takes each file's parsed value from here instead of reading it
// again. Unchanged once read, so any thread may hold them.
class ParsedLayouts {
 public:
  // Every .json file directly in `folder`; a file that cannot be read is left out (its build then reads
  // it and says so), a malformed one is kept as such (its build says so).
  static std::shared_ptr<const ParsedLayouts> ReadFolder(const std::filesystem::path& folder);
  ~ParsedLayouts();
  std::size_t fileCount() const;

 private:
  friend class UiLayoutBuilder;
  struct Files;
  ParsedLayouts();
  std::unique_ptr<Files> files_;
};

class UiLayoutBuilder {
 public:
  UiLayoutBuilder(Log& log, UiOperations& operations);
  ~UiLayoutBuilder();
  UiLayoutBuilder(const UiLayoutBuilder&) = delete;
  UiLayoutBuilder& operator=(const UiLayoutBuilder&) = delete;

  // Adds the theme's colours, icons and styles (later loads add to and override earlier ones).
  bool LoadTheme(const std::filesystem::path& file);
  bool LoadThemeText(std::string_view json, std::string_view sourceName);

  // Files read ahead: LoadTheme and BuildFile take the files they hold from them (null: none).
  void ReadAheadFrom(std::shared_ptr<const ParsedLayouts> parsed) { parsed_ = std::move(parsed); }

  // Builds the layout as the last child of `parent`; null (logged) when nothing could be built.
  Node* BuildFile(const std::filesystem::path& file, Node& parent);
  Node* BuildText(std::string_view json, std::string_view sourceName, Node& parent);

  // The UTF-8 text of a theme icon; empty when the theme has no such icon.
  std::string IconText(std::string_view name) const;
  // A theme colour; `fallback` when the theme has none of that name.
  Color ThemeColor(std::string_view name, Color fallback = {}) const;

 private:
  friend class ParsedLayouts;
  struct Theme;
  struct Document;
  // The file's parsed value: read ahead, or read now (null, logged, when it cannot be read).
  std::shared_ptr<const Document> Parsed(const std::filesystem::path& file, const char* what);
  bool LoadThemeValue(const Document& theme, std::string_view source);
  Node* BuildValue(const Document& layout, std::string_view source, Node& parent);

  Log& log_;
  UiOperations& operations_;
  std::unique_ptr<Theme> theme_;
  std::shared_ptr<const ParsedLayouts> parsed_;
};

// Nodes under `root` (itself included) whose layout listed `tag`, in tree order (a parent before its
// children, children in order); active or not.
std::vector<Node*> FindTagged(Node& root, std::string_view tag);

}  // namespace engine
