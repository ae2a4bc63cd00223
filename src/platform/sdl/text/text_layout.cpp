#include "platform/sdl/text/text_layout.hpp"

#include "platform/sdl/text/bidi.hpp"
#include "platform/sdl/text/char_class.hpp"
#include "platform/sdl/text/line_breaks.hpp"
#include "platform/sdl/text/script_families.hpp"
#include "platform/sdl/text/utf8.hpp"

#include <algorithm>
#include <map>

namespace platform {
namespace {

std::u32string CleanText(std::string_view utf8) {
  const std::u32string decoded = DecodeUtf8Lossy(utf8);
  std::u32string out;
  out.reserve(decoded.size());
  for (std::size_t i = 0; i < decoded.size(); ++i) {
    const char32_t c = decoded[i];
    if (c == U'\r') {
      // Drops the carriage return of a pair and lets the line feed through on the next pass, so
      // "a\r\nb" has one break, not two.
      if (i + 1 < decoded.size() && decoded[i + 1] == U'\n') continue;
      out.push_back(U'\n');
    } else if (c == U'\t') {
      out.push_back(U' ');
    } else if (c == U'\u2028' || c == U'\u2029') {
      out.push_back(U'\n');
    } else if ((c < 0x20 && c != U'\n') || (c >= 0x7F && c <= 0x9F)) {
      continue;  // SDL_ttf takes C strings: a NUL would cut the run short, other controls draw boxes
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// What a character is drawn with; a run is a maximal stretch of equal items.
struct CharItem {
  Script script = kScriptCommon;
  BidiLevel level = 0;
  const FontFace* face = nullptr;
  // Faces compare by address, so runs join only when they use the same FontFace object.
  bool operator==(const CharItem&) const = default;
};

// Lays out the paragraphs of one text; holds the fonts opened for it.
class Layouter {
 public:
  Layouter(FontLibrary& fonts, const TextStyle& style, std::string_view language, bool rightToLeft)
      : fonts_(fonts), style_(style), language_(language), rightToLeft_(rightToLeft) {}

  // Appends the lines of `paragraph`, which starts at code point `offset` of the cleaned text.
  void AddParagraph(std::u32string_view paragraph, std::size_t offset, std::vector<TextLine>& lines) {
    // Only a view is kept, so the caller's text must outlive the call. The order below matters:
    // Itemize reads breaks_ to find clusters, and WrapLines measures with the faces Itemize
    // stored.
    paragraph_ = paragraph;
    offset_ = offset;
    breaks_ = FindBreaks(paragraph);
    Itemize();
    for (auto [begin, end] : WrapLines()) lines.push_back(BuildLine(begin, end, end < paragraph.size()));
  }

  bool brokeWord() const { return brokeWord_; }

  std::shared_ptr<Font> FontFor(const FontFace& face) {
    auto it = opened_.find(&face);
    // Keyed by the address of the face, which must therefore not move while this object lives. A
    // null font is stored too, so a face that failed to open is not tried again for this text.
    if (it == opened_.end()) it = opened_.emplace(&face, fonts_.Open(face, style_.pixelSize)).first;
    return it->second;
  }

 private:
  void Itemize() {
    const std::vector<Script> scripts = ResolveScripts(paragraph_);
    const std::vector<BidiLevel> levels = ResolveBidiLevels(paragraph_, rightToLeft_);
    items_.assign(paragraph_.size(), CharItem{});
    for (std::size_t i = 0; i < paragraph_.size(); ++i) items_[i] = {scripts[i], levels[i], nullptr};

    struct Span {
      std::size_t begin;
      std::size_t end;
      const FontFace* primary;
    };
    std::vector<Span> spans;
    for (std::size_t begin = 0; begin < paragraph_.size();) {
      std::size_t end = begin + 1;
      while (end < paragraph_.size() && scripts[end] == scripts[begin]) ++end;
      // The primary face is chosen from the script and the whole span's text; bidi levels do not
      // split spans here, only later in LogicalRuns.
      spans.push_back(
          {begin, end, &fonts_.FaceForRun(scripts[begin], paragraph_.substr(begin, end - begin), language_)});
      begin = end;
    }
    for (std::size_t s = 0; s < spans.size(); ++s) {
      // Faces of the other runs, nearest first: punctuation such as the Arabic question mark is Common and
      // joins the Latin word before it, but the Arabic face beside it has the glyph.
      std::vector<const FontFace*> neighbours;
      // At equal distance the following span comes before the preceding one: for span 1 of 4 the
      // order is 2, 0, 3.
      for (std::size_t d = 1; d < spans.size(); ++d) {
        if (s + d < spans.size()) neighbours.push_back(spans[s + d].primary);
        if (d <= s) neighbours.push_back(spans[s - d].primary);
      }
      for (std::size_t cluster = spans[s].begin; cluster < spans[s].end;) {
        // A cluster also ends where its span ends, even if the break there is None.
        std::size_t clusterEnd = cluster + 1;
        while (clusterEnd < spans[s].end && breaks_[clusterEnd] == BreakKind::None) ++clusterEnd;
        const FontFace* face =
            FaceForCluster(*spans[s].primary, neighbours, paragraph_.substr(cluster, clusterEnd - cluster));
        for (std::size_t i = cluster; i < clusterEnd; ++i) items_[i].face = face;
        cluster = clusterEnd;
      }
    }
  }

  // A cluster (base and marks) stays in one font: the run's own if it has every glyph, else a neighbouring
  // run's, else a fallback that has them all, else whatever has the base character.
  const FontFace* FaceForCluster(const FontFace& primary, const std::vector<const FontFace*>& neighbours,
                                 std::u32string_view cluster) {
    // Default-ignorable characters such as joiners need no glyph, so they must not push a cluster
    // into another font.
    auto coversAll = [&](const FontFace& face) {
      return std::all_of(cluster.begin(), cluster.end(),
                         [&](char32_t c) { return IsDefaultIgnorable(c) || fonts_.Covers(face, c); });
    };
    if (coversAll(primary)) return &primary;
    for (const FontFace* neighbour : neighbours) {
      if (coversAll(*neighbour)) return neighbour;
    }
    // Only characters the primary face lacks are used to look for a fallback, and a face found for
    // one of them must still cover the whole cluster.
    for (char32_t c : cluster) {
      if (IsDefaultIgnorable(c) || fonts_.Covers(primary, c)) continue;
      const FontFace* fallback = fonts_.FaceCovering(c);
      if (fallback != nullptr && coversAll(*fallback)) return fallback;
    }
    // From here some marks may lack a glyph. The result is never null, which LogicalRuns relies on
    // when it dereferences item.face.
    if (fonts_.Covers(primary, cluster.front())) return &primary;
    const FontFace* forBase = fonts_.FaceCovering(cluster.front());
    return forBase ? forBase : &primary;
  }

  // Logical runs of [begin, end), end first moved before trailing spaces when the line ends at a wrap.
  std::vector<TextRun> LogicalRuns(std::size_t begin, std::size_t end, bool wrapped,
                                   std::vector<BidiLevel>& levels) {
    // Dropping these spaces keeps them out of the measured width, so a word that just fits is not
    // pushed to the next line by the space after it.
    if (wrapped) {
      while (end > begin && IsBreakingSpace(paragraph_[end - 1])) --end;
    }
    // Spaces at the end of a line take the paragraph's direction (rule L1), so they stay at its far end.
    std::size_t trailing = end;
    while (trailing > begin && IsBreakingSpace(paragraph_[trailing - 1])) --trailing;
    std::vector<TextRun> runs;
    std::size_t i = begin;
    while (i < end) {
      CharItem item = items_[i];
      // Changes the local copy, not items_: a space that ends this candidate line may lie in the
      // middle of a longer one measured next.
      if (i >= trailing) item.level = rightToLeft_ ? 1 : 0;
      std::size_t j = i + 1;
      while (j < end) {
        CharItem next = items_[j];
        if (j >= trailing) next.level = rightToLeft_ ? 1 : 0;
        if (!(next == item)) break;
        ++j;
      }
      TextRun run;
      run.utf8 = EncodeUtf8(paragraph_.substr(i, j - i));
      run.firstChar = offset_ + i;
      run.script = item.script;
      run.rightToLeft = IsRightToLeft(item.level);
      run.font = FontFor(*item.face);
      // A run whose font could not be opened keeps width 0 and takes no room in the line.
      if (run.font) {
        const Font::Extent extent = run.font->Measure(run.utf8, run.script, run.rightToLeft);
        run.width = extent.width;
        run.height = extent.height;
      }
      runs.push_back(std::move(run));
      // Stays parallel to runs, one level per run, because BuildLine uses the visual order of the
      // levels to index the runs.
      levels.push_back(item.level);
      i = j;
    }
    return runs;
  }

  // Uses the same runs as BuildLine, so the width tested is the width laid out. Visual order does
  // not change the sum and is skipped.
  int Measure(std::size_t begin, std::size_t end, bool wrapped) {
    std::vector<BidiLevel> levels;
    int width = 0;
    for (const TextRun& run : LogicalRuns(begin, end, wrapped, levels)) width += run.width;
    return width;
  }

  std::vector<std::pair<std::size_t, std::size_t>> WrapLines() {
    const std::size_t n = paragraph_.size();
    std::vector<std::pair<std::size_t, std::size_t>> lines;
    if (n == 0) lines.emplace_back(0, 0);
    const int limit = style_.maxWidth;
    std::size_t start = 0;
    while (start < n) {
      if (limit <= 0 || Measure(start, n, false) <= limit) {
        lines.emplace_back(start, n);
        break;
      }
      std::size_t fit = 0;
      for (std::size_t i = start + 1; i < n; ++i) {
        if (breaks_[i] != BreakKind::Allowed) continue;
        if (Measure(start, i, true) > limit) break;
        fit = i;
      }
      if (fit == 0) {
        // No wrap point fits: the first word alone is too wide, so cut it between clusters.
        std::size_t firstCluster = 0;
        for (std::size_t i = start + 1; i <= n; ++i) {
          if (i < n && breaks_[i] == BreakKind::None) continue;
          if (firstCluster == 0) firstCluster = i;
          if (Measure(start, i, true) > limit) break;
          fit = i;
        }
        if (fit == 0) fit = firstCluster;
        brokeWord_ = true;
      }
      lines.emplace_back(start, fit);
      start = fit;
      while (start < n && IsBreakingSpace(paragraph_[start])) ++start;
    }
    AvoidOrphan(lines);
    return lines;
  }

  // A last line of one word alone ("you!", or "す。" where every character is a word) takes the previous
  // line's last word with it when both still fit: two short words end the paragraph instead of one.
  void AvoidOrphan(std::vector<std::pair<std::size_t, std::size_t>>& lines) {
    if (lines.size() < 2 || style_.maxWidth <= 0) return;
    auto& [lastBegin, lastEnd] = lines.back();
    for (std::size_t i = lastBegin + 1; i < lastEnd; ++i)
      if (breaks_[i] == BreakKind::Allowed) return;  // more than one word already
    auto& [prevBegin, prevEnd] = lines[lines.size() - 2];
    std::size_t earlier = 0;
    for (std::size_t i = prevBegin + 1; i < prevEnd; ++i)
      if (breaks_[i] == BreakKind::Allowed) earlier = i;
    if (earlier == 0) return;  // the previous line is one word too
    if (Measure(earlier, lastEnd, lastEnd < paragraph_.size()) > style_.maxWidth) return;
    prevEnd = earlier;
    lastBegin = earlier;
  }

  TextLine BuildLine(std::size_t begin, std::size_t end, bool wrapped) {
    std::vector<BidiLevel> levels;
    std::vector<TextRun> logical = LogicalRuns(begin, end, wrapped, levels);
    TextLine line;
    for (std::size_t index : VisualRunOrder(levels)) {
      TextRun& run = logical[index];
      // Relative to the line for now; LayOutText adds the line's own x once alignment is known.
      run.x = line.width;
      line.width += run.width;
      line.runs.push_back(std::move(run));
    }
    return line;
  }

  FontLibrary& fonts_;
  const TextStyle& style_;
  std::string_view language_;
  bool rightToLeft_;
  std::map<const FontFace*, std::shared_ptr<Font>> opened_;
  std::u32string_view paragraph_;
  std::size_t offset_ = 0;
  std::vector<BreakKind> breaks_;
  std::vector<CharItem> items_;
  bool brokeWord_ = false;
};

// Resolves Start and End to a physical side first. In a layout 100 wide, a line of 40 begins at 60
// for Right, 30 for Center and 0 for Left.
int AlignedX(TextAlign align, bool rightToLeft, int lineWidth, int layoutWidth) {
  if (align == TextAlign::Start) align = rightToLeft ? TextAlign::Right : TextAlign::Left;
  if (align == TextAlign::End) align = rightToLeft ? TextAlign::Left : TextAlign::Right;
  switch (align) {
    case TextAlign::Right:
      return layoutWidth - lineWidth;
    case TextAlign::Center:
      return (layoutWidth - lineWidth) / 2;
    default:
      return 0;
  }
}

// Vertical metrics of a line: the largest of its fonts, or of the default font for an empty line.
void MeasureLineHeight(TextLine& line, Layouter& layouter, const FontFace& fallback, int& lineSkip) {
  lineSkip = 0;
  bool any = false;
  auto take = [&](const Font& font) {
    line.ascent = std::max(line.ascent, font.Ascent());
    line.descent = std::max(line.descent, font.Descent());
    lineSkip = std::max(lineSkip, font.LineSkip());
    any = true;
  };
  for (const TextRun& run : line.runs) {
    if (!run.font) continue;
    take(*run.font);
    // Drawn runs can be taller than the font's own metrics: height 30 with ascent 20 needs a
    // descent of at least 10.
    line.descent = std::max(line.descent, run.height - run.font->Ascent());
  }
  if (any) return;
  if (const std::shared_ptr<Font> font = layouter.FontFor(fallback)) take(*font);
}

}  // namespace

TextLayout LayOutText(FontLibrary& fonts, std::string_view utf8, const TextStyle& style) {
  TextStyle safeStyle = style;
  safeStyle.pixelSize = std::max(1, style.pixelSize);
  const std::u32string text = CleanText(utf8);
  const std::string_view language = style.language.empty() ? GuessCjkLanguage(text) : style.language;

  TextLayout layout;
  layout.color = style.color;
  layout.rightToLeft = ParagraphIsRightToLeft(text);
  Layouter layouter(fonts, safeStyle, language, layout.rightToLeft);
  std::size_t begin = 0;
  while (true) {
    const std::size_t end = std::min(text.find(U'\n', begin), text.size());
    layouter.AddParagraph(std::u32string_view(text).substr(begin, end - begin), begin, layout.lines);
    if (end == text.size()) break;
    begin = end + 1;
  }

  int y = 0;
  for (std::size_t i = 0; i < layout.lines.size(); ++i) {
    TextLine& line = layout.lines[i];
    int lineSkip = 0;
    MeasureLineHeight(line, layouter, fonts.DefaultFace(), lineSkip);
    line.top = y;
    line.baseline = y + line.ascent;
    layout.height = y + line.ascent + line.descent;
    y += std::max(lineSkip, line.ascent + line.descent);
    layout.width = std::max(layout.width, line.width);
  }
  layout.baseline = layout.lines.front().baseline;
  layout.brokeWord = layouter.brokeWord();
  for (TextLine& line : layout.lines) {
    line.x = AlignedX(style.align, layout.rightToLeft, line.width, layout.width);
    for (TextRun& run : line.runs) run.x += line.x;
  }
  return layout;
}

}  // namespace platform
