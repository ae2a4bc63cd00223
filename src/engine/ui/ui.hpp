#pragma once
// UI model: headless data that a backend draws and that input reaches. A Canvas node holds UI elements,
// each placed by a RectTransform (anchors, pivot, anchored position and size, in canvas units of the
// reference resolution, y up). Labels, images, sliders, opacity groups and buttons sit on those nodes.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine {

struct Rect {
  float x = 0.0f;  // left
  float y = 0.0f;  // bottom
  float w = 0.0f;
  float h = 0.0f;
  bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

// Scales the canvas from its reference resolution to the screen: 0 follows the width, 1 the height, and
// values between blend the two on a logarithmic scale.
class Canvas final : public Component {
 public:
  Vec2 referenceResolution{1080.0f, 1920.0f};
  float matchWidthOrHeight = 0.5f;
  int sortingOrder = 0;
  // Mirrors every element left to right, as a right-to-left language reads: each element's place in its
  // parent is reflected about the parent's middle (rows run from the right, a corner's control moves to the
  // other corner) and left-aligned text aligns right. An element kept over a world point (WorldAnchor) and
  // everything inside it keep their side, since the world is not mirrored.
  bool rightToLeft = false;
  // Screen pixels at the top and the bottom edge that something of the device covers (a notch, a status
  // bar, a home indicator). The front end sets them (the web page from the browser's safe-area insets);
  // every SafeArea node keeps its contents inside them. 0 by default.
  float safeInsetTop = 0.0f;
  float safeInsetBottom = 0.0f;
  float ScaleFactor(Vec2 screenPixels) const;

 private:
  // The last answer and what it was worked out from: the screen rarely changes, and every placement of an
  // element asks again.
  struct ScaleMemo {
    Vec2 screen{};
    Vec2 reference{};
    float match = 0.0f;
    float factor = 0.0f;  // 0: nothing kept yet
  };
  mutable ScaleMemo memo_;
};

class WorldAnchor;

class RectTransform final : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{};
  Vec2 sizeDelta{100.0f, 100.0f};
  // Canvas units of height added to the element, and of rise added to its place, so that a text that
  // cannot fit its box even at its smallest size gets the room it needs (set by GrowBoxesToText, which
  // works them out afresh each time; 0 as the layout file has it). Kept apart from the size and place
  // above, which layouts, grids and animations own.
  float grownHeight = 0.0f;
  float grownRise = 0.0f;

  // Places the element by anchors on all four sides of its parent, inset by `margin` canvas units.
  void Stretch(float margin = 0.0f);
  // Brings a placement owed by a WorldAnchor up to date; every read of the element's placement calls it.
  void SettlePlacement() const;

 private:
  friend class WorldAnchor;
  // The anchor of an unseen world that places this element only when its placement is read.
  WorldAnchor* lazyAnchor_ = nullptr;
};

// Fades (and can block) everything under its node.
// Keeps its node inside the part of the screen that every device shows whole: the rect its placement
// gives, less the canvas's safe insets at the top and the bottom (at least `margin` canvas units each),
// and at most `maxAspect` times its height wide (centred), so that the controls of a wide screen stay near
// the middle instead of out in its corners. A strip along the bottom edge (the banner) `lift`s instead: it
// keeps its size and rises above the bottom inset, where a phone's home indicator takes the touches.
class SafeArea final : public Component {
 public:
  float margin = 0.0f;     // canvas units kept at the top and the bottom however small the insets
  float maxAspect = 0.0f;  // width / height at most; 0: the parent's whole width
  bool lift = false;       // keep the size, rise above the bottom inset (at least `margin`)
};

class CanvasGroup final : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
};

enum class TextAlign { Left, Center, Right };

// Which faces draw a label: the text fonts chosen by script, or the icon font (whose glyphs sit in the
// private-use code points, one per icon).
enum class LabelFont { Text, Icons };

class Label final : public Component {
 public:
  std::string text;
  float fontSize = 48.0f;  // canvas units
  // The smallest size (canvas units) a text that does not fit its box is drawn at: it shrinks only this
  // far. 26 units of the 720-wide reference are 14 pixels on a 390-pixel-wide phone.
  float minFontSize = 26.0f;
  Color color{};
  TextAlign alignment = TextAlign::Center;
  bool wrap = true;
  LabelFont font = LabelFont::Text;
  // When set, the text follows the localization service: it is filled now and at every language change.
  std::string textKey;

  void Awake() override;
  void OnDestroy() override;
  void BindKey(std::string key);

 private:
  void Unbind();
  std::function<void()> unbind_;
};

class Image final : public Component {
 public:
  std::string picture;  // asset name; empty draws a plain rectangle of `color`
  Color color{};
  bool raycastTarget = true;
  float sliceBorder = 0.0f;  // picture pixels kept unscaled at each edge (0: stretch the whole picture)
  // An opaque panel that seldom changes (the banner): it and what it holds are drawn once into a picture
  // of their own, and that picture is copied while they draw the same as the frame before.
  bool drawnOnce = false;
};

class Slider final : public Component {
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  float value = 0.0f;
  std::function<void(float)> onValueChanged;
  void SetValue(float v);
  float normalized() const;
};

class Button final : public Component {
 public:
  bool interactable = true;
  // False keeps the keyboard focus off it (a window's dimmed ground, which a tap closes); the pointer
  // still reaches it.
  bool focusable = true;
  // Pointer and keyboard states, set by the front end and shown by the drawing of the UI.
  bool hovered = false;
  bool pressed = false;
  bool focused = false;    // has the keys' focus: Enter, Space and a gamepad's A press it
  bool focusRing = false;  // the focus shows as a ring: the keys are in use (not the pointer)
  // The control the focus goes to first when its screen or pop-up comes to the top (see UiNavigator).
  bool firstFocus = false;
  void AddListener(std::function<void()> action) { onClick_.push_back(std::move(action)); }
  void RemoveAllListeners() { onClick_.clear(); }
  // Runs the click actions in the order they were added.
  void Click();

 private:
  std::vector<std::function<void()>> onClick_;
};

// Keeps a UI element over a point of the world as the main camera shows it, at every screen shape: its
// anchors go to the middle of its parent and its anchored position follows the point each frame. In a world
// nobody looks at, a frame only notes that a placement is owed, and the element is placed when its placement
// is next read (PlaceOnScreen, for itself or an element inside it): the same answer, without working out
// the canvas under it every frame.
class WorldAnchor : public Component {
 public:
  Vec3 worldPoint{};
  void Start() override { Place(); }
  void Update() override;
  void OnDestroy() override;
  void Place();
  // Places the element if a frame has asked for it since it was last placed.
  void PlaceIfOwed() {
    if (!owed_) return;
    owed_ = false;
    Place();
  }

 private:
  RectTransform* lazyTarget_ = nullptr;  // the element whose reads place it (unseen worlds only)
  bool owed_ = false;
};

// Marks a pop-up that the back control (Escape, a gamepad's B) closes: while its node is active, the topmost
// such pop-up gets the back press and runs the named operation (see ui_operations.hpp). A play screen (the
// overlay over the board) is one too, whose back opens a pop-up: while it is the topmost, the keys that
// confirm (Enter, Space, A) are the play's and the focus stays off its controls.
class BackTarget : public Component {
 public:
  std::string operation;
  bool playScreen = false;
};

// Layout and hit testing of the UI model, in screen pixels with y down (as windows count).
struct ScreenPlacement {
  Rect rect;           // pixels, y down from the top-left of the screen
  float scale = 1.0f;  // canvas units to pixels, node scales included
  float alpha = 1.0f;  // opacity groups multiplied down the tree
  bool interactable = true;
  bool blocksRaycasts = true;
  bool mirrored = false;  // laid out right to left (Canvas::rightToLeft): left and right alignment swap
  // Inside a ScrollView: only the part within `clip` (pixels, y down) shows and takes presses.
  bool clipped = false;
  Rect clip{};
  // The part of `rect` that shows; empty (w or h 0) when it is scrolled out of view.
  Rect Visible() const;
};

// Where an element of a canvas lands on the screen; nullopt for a node outside any canvas.
std::optional<ScreenPlacement> PlaceOnScreen(const RectTransform& element, Vec2 screenPixels);

// The button a press at `screenPoint` (pixels, y down) reaches: the topmost active raycast target under the
// point decides, and the press goes to the button on it or on its nearest ancestor. Null when none.
Button* HitTestButton(Node& root, Vec2 screenPoint, Vec2 screenPixels);
// The topmost active raycast target under the point, button or not; null when none.
Node* HitTestNode(Node& root, Vec2 screenPoint, Vec2 screenPixels);

}  // namespace engine
