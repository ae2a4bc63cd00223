/*
 * Draws level checks as one SVG text with two panels, one above the other. LevelsReportSvg takes
 * the level range and the window scale from the checks, puts them in an Axes and draws the upper
 * panel: difficulty, narrowest windows and fairness bound. It then hands the same Axes to
 * OddsPanel, so a level stands at the same x in both panels. The parts append to one stream, and
 * what is appended later is painted on top.
 */
#include "app/desktop/levels_report.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace Vessik::Duovex {

namespace {

constexpr double kWidth = 1200.0;
constexpr double kPanelHeight = 600.0;     // the difficulty panel
constexpr double kOddsTop = kPanelHeight;  // the panel of a person's chances, below it
constexpr double kHeight = 2.0 * kPanelHeight;
// Higher expected tries are drawn at this value, on the top edge of the plot.
constexpr double kMostTriesShown = 8.0;
constexpr double kLeft = 70.0;
constexpr double kRight = 70.0;
constexpr double kTop = 80.0;
constexpr double kBottom = 60.0;
// The plot area is 1060 wide and 460 high, and both panels use this size.
constexpr double kPlotW = kWidth - kLeft - kRight;
constexpr double kPlotH = kPanelHeight - kTop - kBottom;

// Maps levels and values to SVG coordinates, where y grows downwards. Values outside a scale are
// clamped to its edge, so lines stay inside the frame.
struct Axes {
  int firstLevel;
  int lastLevel;
  double windowMax;  // frames at the top of the right axis

  double X(int level) const {
    // At least 1, so a single level does not divide by zero and lands on the left edge. For levels
    // 1-101, level 51 gets 70 + 1060 * 50 / 100 = 600.
    const double span = std::max(lastLevel - firstLevel, 1);
    return kLeft + kPlotW * (level - firstLevel) / span;
  }
  // Difficulty 100 lies at y 80, 50 at 310 and 0 at 540.
  double YDifficulty(double d) const { return kTop + kPlotH * (1.0 - std::clamp(d, 0.0, 100.0) / 100.0); }
  // Divides by windowMax, which must be above zero; LevelsReportSvg makes it at least 10.
  double YWindow(double w) const { return kTop + kPlotH * (1.0 - std::clamp(w, 0.0, windowMax) / windowMax); }
};

// Fixed notation with one decimal, which is fine enough for coordinates in pixels.
std::string Number(double v) {
  std::ostringstream s;
  s.setf(std::ios::fixed);
  s.precision(1);
  s << v;
  return s.str();
}

// `extra` goes into the tag as it stands, so it must hold complete attributes.
void Polyline(std::ostringstream& svg, const std::vector<std::pair<double, double>>& points,
              const char* colour, double width, const char* extra = "") {
  svg << "<polyline fill=\"none\" stroke=\"" << colour << "\" stroke-width=\"" << width << "\" " << extra
      << " points=\"";
  for (const auto& [x, y] : points) svg << Number(x) << "," << Number(y) << " ";
  svg << "\"/>\n";
}

// The smallest listed step that fits into the span at most 12 times, by whole division, to keep
// the level labels apart. A span of 150 fails at 10 (15 times) and gets 20 (7 times); 1199 gets
// 100.
int NiceStep(int span) {
  for (int step : {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000}) {
    if (span / step <= 12) return step;
  }
  return 2000;
}

// A person's chances: the first-try clear rate (left axis) and the expected tries (right axis) of the
// three players of the timing model, against the level number, under the difficulty panel.
void OddsPanel(std::ostringstream& svg, const std::vector<LevelCheck>& checks, const Axes& axes) {
  // The lower plot runs from y 680 down to 1140.
  const double top = kOddsTop + kTop;
  const auto yClear = [&](double p) { return top + kPlotH * (1.0 - std::clamp(p, 0.0, 1.0)); };
  const auto yTries = [&](double t) {
    // The scale starts at one try, since a clear takes at least one: 1 lies on the bottom edge,
    // 4.5 halfway up at y 910, and 8 or more on the top edge.
    return top + kPlotH * (1.0 - (std::clamp(t, 1.0, kMostTriesShown) - 1.0) / (kMostTriesShown - 1.0));
  };
  svg << "<text x=\"" << kWidth / 2 << "\" y=\"" << kOddsTop + 30
      << "\" text-anchor=\"middle\" font-size=\"18\">A person's chances: timing error of 1, 2 and 3 frames "
         "(sd)</text>\n";
  for (int p = 0; p <= 100; p += 20) {
    const double y = yClear(p / 100.0);
    svg << "<line x1=\"" << kLeft << "\" y1=\"" << Number(y) << "\" x2=\"" << kLeft + kPlotW << "\" y2=\""
        << Number(y) << "\" stroke=\"#e4e4e4\"/>\n";
    svg << "<text x=\"" << kLeft - 8 << "\" y=\"" << Number(y + 4) << "\" text-anchor=\"end\">" << p
        << "%</text>\n";
  }
  for (int t = 1; t <= kMostTriesShown; ++t) {
    svg << "<text x=\"" << kLeft + kPlotW + 8 << "\" y=\"" << Number(yTries(t) + 4) << "\">" << t
        << "</text>\n";
  }
  const int step = NiceStep(axes.lastLevel - axes.firstLevel);
  // Rounds the first level up to a multiple of the step, so labels are round numbers: with step
  // 100, level 1 starts at 100 and level 101 at 200.
  for (int level = (axes.firstLevel + step - 1) / step * step; level <= axes.lastLevel; level += step) {
    svg << "<text x=\"" << Number(axes.X(level)) << "\" y=\"" << top + kPlotH + 20
        << "\" text-anchor=\"middle\">" << level << "</text>\n";
  }
  svg << "<rect x=\"" << kLeft << "\" y=\"" << top << "\" width=\"" << kPlotW << "\" height=\"" << kPlotH
      << "\" fill=\"none\" stroke=\"#888888\"/>\n";
  svg << "<text x=\"" << kLeft + kPlotW / 2 << "\" y=\"" << kHeight - 15
      << "\" text-anchor=\"middle\">level</text>\n";
  svg << "<text transform=\"translate(22," << top + kPlotH / 2
      << ") rotate(-90)\" text-anchor=\"middle\">first-try clear rate</text>\n";
  svg << "<text transform=\"translate(" << kWidth - 18 << "," << top + kPlotH / 2
      << ") rotate(90)\" text-anchor=\"middle\">expected tries</text>\n";

  // Both arrays are indexed by player up to kPlayerSpreads.size(), so a further spread needs an
  // entry in each, in the same order.
  const char* colours[] = {"#2e7d32", "#1f5fbf", "#c0661a"};
  const char* names[] = {"sharp (1 frame)", "default (2 frames)", "casual (3 frames)"};
  for (std::size_t player = 0; player < kPlayerSpreads.size(); ++player) {
    std::vector<std::pair<double, double>> clear, tries;
    for (const LevelCheck& c : checks) {
      const double x = axes.X(c.level);
      clear.emplace_back(x, yClear(c.assessment.odds.clear[player]));
      tries.emplace_back(x, yTries(c.assessment.odds.Tries(static_cast<int>(player))));
    }
    Polyline(svg, clear, colours[player], 1.2);
    Polyline(svg, tries, colours[player], 1.0, "stroke-dasharray=\"3,3\" opacity=\"0.8\"");
  }
  // The legend sits at y 658, between the heading at 630 and the plot at 680; its entries start at
  // x 90, 340 and 590, ahead of the note at 840.
  const double ly = top - 22;
  for (std::size_t player = 0; player < kPlayerSpreads.size(); ++player) {
    const double x = kLeft + 20 + 250.0 * static_cast<double>(player);
    svg << "<line x1=\"" << x << "\" y1=\"" << ly << "\" x2=\"" << x + 30 << "\" y2=\"" << ly
        << "\" stroke=\"" << colours[player] << "\" stroke-width=\"2\"/>\n";
    svg << "<text x=\"" << x + 38 << "\" y=\"" << ly + 4 << "\">" << names[player] << "</text>\n";
  }
  svg << "<text x=\"" << kLeft + 770 << "\" y=\"" << ly + 4
      << "\">solid: clear rate (left); dotted: tries (right)</text>\n";
}

}  // namespace

// Expects the checks in rising order of level, because the first and last give the range of the x
// axis. An empty list gives a plot of levels 1-1 without data.
std::string LevelsReportSvg(const std::vector<LevelCheck>& checks) {
  std::ostringstream svg;
  const int first = checks.empty() ? 1 : checks.front().level;
  const int last = checks.empty() ? 1 : checks.back().level;
  // Covers both the narrowest windows and the bounds, as they share the right axis.
  int widest = 0;
  for (const LevelCheck& c : checks)
    widest = std::max(widest, std::max(c.assessment.narrowest, c.assessment.bound));
  // Leaves at least two frames above the highest point, rounds up to a multiple of ten and never
  // goes below 10: a widest value of 17 gives 20, and 19 gives 30.
  const Axes axes{first, last, std::max(10.0, std::ceil((widest + 2) / 10.0) * 10.0)};

  svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kWidth << "\" height=\"" << kHeight
      << "\" viewBox=\"0 0 " << kWidth << " " << kHeight
      << "\" font-family=\"sans-serif\" font-size=\"13\">\n";
  svg << "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
  svg << "<text x=\"" << kWidth / 2 << "\" y=\"30\" text-anchor=\"middle\" font-size=\"18\">Levels " << first
      << "-" << last << ": difficulty and narrowest tap window</text>\n";

  // Grid and axes.
  for (int d = 0; d <= 100; d += 20) {
    const double y = axes.YDifficulty(d);
    svg << "<line x1=\"" << kLeft << "\" y1=\"" << Number(y) << "\" x2=\"" << kLeft + kPlotW << "\" y2=\""
        << Number(y) << "\" stroke=\"#e4e4e4\"/>\n";
    // Text is placed by its baseline, so 4 pixels more centre the label on its grid line.
    svg << "<text x=\"" << kLeft - 8 << "\" y=\"" << Number(y + 4)
        << "\" text-anchor=\"end\" fill=\"#1f5fbf\">" << d << "</text>\n";
  }
  // A scale up to 40 gets a label every 5 frames, at most nine; a scale up to 50 gets six, one
  // every 10.
  const int windowStep = axes.windowMax > 40 ? 10 : 5;
  for (int w = 0; w <= axes.windowMax; w += windowStep) {
    svg << "<text x=\"" << kLeft + kPlotW + 8 << "\" y=\"" << Number(axes.YWindow(w) + 4)
        << "\" fill=\"#c0661a\">" << w << "</text>\n";
  }
  const int step = NiceStep(last - first);
  for (int level = (first + step - 1) / step * step; level <= last; level += step) {
    const double x = axes.X(level);
    svg << "<line x1=\"" << Number(x) << "\" y1=\"" << kTop << "\" x2=\"" << Number(x) << "\" y2=\""
        << kTop + kPlotH << "\" stroke=\"#f0f0f0\"/>\n";
    svg << "<text x=\"" << Number(x) << "\" y=\"" << kTop + kPlotH + 20 << "\" text-anchor=\"middle\">"
        << level << "</text>\n";
  }
  svg << "<rect x=\"" << kLeft << "\" y=\"" << kTop << "\" width=\"" << kPlotW << "\" height=\"" << kPlotH
      << "\" fill=\"none\" stroke=\"#888888\"/>\n";
  svg << "<text x=\"" << kLeft + kPlotW / 2 << "\" y=\"" << kPanelHeight - 15
      << "\" text-anchor=\"middle\">level</text>\n";
  svg << "<text transform=\"translate(22," << kTop + kPlotH / 2
      << ") rotate(-90)\" text-anchor=\"middle\" fill=\"#1f5fbf\">difficulty (0-100)</text>\n";
  svg << "<text transform=\"translate(" << kWidth - 18 << "," << kTop + kPlotH / 2
      << ") rotate(90)\" text-anchor=\"middle\" fill=\"#c0661a\">narrowest window (frames)</text>\n";

  // Data.
  std::vector<std::pair<double, double>> difficulty, window, bound;
  for (const LevelCheck& c : checks) {
    const double x = axes.X(c.level);
    difficulty.emplace_back(x, axes.YDifficulty(c.assessment.difficulty.score));
    window.emplace_back(x, axes.YWindow(c.assessment.narrowest));
    bound.emplace_back(x, axes.YWindow(c.assessment.bound));
  }
  // Difficulty comes last of the three lines, so it stays visible where they cross.
  Polyline(svg, window, "#e8a263", 1.0);
  Polyline(svg, bound, "#c62828", 1.5, "stroke-dasharray=\"6,4\"");
  Polyline(svg, difficulty, "#1f5fbf", 1.2);
  // Unfair levels get a red dot at their narrowest window, drawn over the lines; its title holds
  // the problem text, which browsers show on hover.
  for (const LevelCheck& c : checks) {
    if (c.fair()) continue;
    svg << "<circle cx=\"" << Number(axes.X(c.level)) << "\" cy=\""
        << Number(axes.YWindow(c.assessment.narrowest)) << "\" r=\"4\" fill=\"#c62828\"><title>"
        << c.Problem() << "</title></circle>\n";
  }

  // Legend, in one row between the title and the plot, where it hides no data.
  const double ly = kTop - 22;
  const auto entry = [&](double x, const char* colour, const char* dash, const char* label) {
    svg << "<line x1=\"" << x << "\" y1=\"" << ly << "\" x2=\"" << x + 30 << "\" y2=\"" << ly
        << "\" stroke=\"" << colour << "\" stroke-width=\"2\" " << dash << "/>\n";
    svg << "<text x=\"" << x + 38 << "\" y=\"" << ly + 4 << "\">" << label << "</text>\n";
  };
  // Colours and dashes repeat those of the Polyline calls above, so a change there has to be made
  // here too.
  entry(kLeft + 40, "#1f5fbf", "", "difficulty (left axis)");
  entry(kLeft + 330, "#e8a263", "", "narrowest tap window (right axis)");
  entry(kLeft + 680, "#c62828", "stroke-dasharray=\"6,4\"", "fairness bound (right axis)");
  OddsPanel(svg, checks, axes);
  svg << "</svg>\n";
  return svg.str();
}

}  // namespace Vessik::Duovex
