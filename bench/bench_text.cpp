// Cost of laying out and drawing UI labels, with fonts already open (the steady state of a running game) and
// from a cold library (first label after start or after a language change).

#include "platform/desktop/fontconfig_font_library.hpp"
#include "platform/sdl/sdl_init.hpp"
#include "platform/sdl/text/text_renderer.hpp"

#include <benchmark/benchmark.h>

#include <string>

namespace {

struct Sample {
  const char* name;
  const char* text;
  const char* language;
  int maxWidth;
};

const Sample kSamples[] = {
    {"latin_level", "Level 12", "", 0},
    {"arabic_level", "المستوى 12", "", 0},
    {"tamil_sentence", "சிக்கிக்கொண்டீர்களா? ஒரு வீடியோவைப் பார்த்து இந்த நிலையைத் தவிர்க்கலாம்.", "", 420},
    {"chinese_tw_sentence", "卡關了嗎？觀看影片即可跳過這一關，前往下一關。", "zh-TW", 300},
    {"arabic_sentence", "هل علقت؟ شاهد فيديو لتخطّي هذا المستوى والانتقال إلى التالي.", "", 320},
};

platform::TextStyle StyleOf(const Sample& sample) {
  platform::TextStyle style;
  style.pixelSize = 32;
  style.maxWidth = sample.maxWidth;
  style.language = sample.language;
  return style;
}

void BM_Measure(benchmark::State& state) {
  platform::TtfLibrary ttf;
  platform::FontconfigFontLibrary fonts;
  const Sample& sample = kSamples[state.range(0)];
  const platform::TextStyle style = StyleOf(sample);
  for (auto _ : state) benchmark::DoNotOptimize(platform::LayOutText(fonts, sample.text, style));
  state.SetLabel(sample.name);
}

void BM_Render(benchmark::State& state) {
  platform::TtfLibrary ttf;
  platform::FontconfigFontLibrary fonts;
  const Sample& sample = kSamples[state.range(0)];
  const platform::TextStyle style = StyleOf(sample);
  for (auto _ : state) benchmark::DoNotOptimize(platform::RenderText(fonts, sample.text, style));
  state.SetLabel(sample.name);
}

// A fresh library each time: fontconfig lookups and opening the faces are included.
void BM_RenderCold(benchmark::State& state) {
  platform::TtfLibrary ttf;
  const Sample& sample = kSamples[state.range(0)];
  const platform::TextStyle style = StyleOf(sample);
  for (auto _ : state) {
    platform::FontconfigFontLibrary fonts;
    benchmark::DoNotOptimize(platform::RenderText(fonts, sample.text, style));
  }
  state.SetLabel(sample.name);
}

BENCHMARK(BM_Measure)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Render)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderCold)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
