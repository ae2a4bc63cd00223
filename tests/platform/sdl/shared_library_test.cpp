// Libraries opened at run time: the tables the game opens so, and what a missing library or function says.

#include <gtest/gtest.h>

#include <thread>

#include "platform/sdl/image_library.hpp"
#include "platform/sdl/mixer_library.hpp"
#include "platform/sdl/shared_library.hpp"
#include "platform/sdl/text/text_libraries.hpp"

namespace platform {
namespace {

// Checks that the libraries opened at run time hand back filled function tables, and that a
// failure is told through the string passed to the call. Open returns an optional or a pointer, so
// the tests assert it first and print the error before reading any entry. The text table differs
// from the mixer and image tables: it is one shared object, reached by Open or by Text().
TEST(SharedLibrary, TheMixerAndImageTablesAreCompleteWhenInstalled) {
  std::string error;
  const std::optional<platform::MixerLibrary> mixer = platform::MixerLibrary::Open(error);
  ASSERT_TRUE(mixer) << error;
  EXPECT_NE(mixer->GroupChannel, nullptr) << "the last entry of the table is looked up too";
  const std::optional<platform::ImageLibrary> images = platform::ImageLibrary::Open(error);
  ASSERT_TRUE(images) << error;
  EXPECT_NE(images->SavePNG, nullptr);
  EXPECT_TRUE(error.empty()) << error;
}

TEST(SharedLibrary, TheTextTableIsCompleteAndOpenedOnceForEveryThread) {
  std::string error;
  const platform::TextLibraries* text = platform::TextLibraries::Open(error);
  ASSERT_NE(text, nullptr) << error;
  // The first and last function of each library's list.
  EXPECT_NE(text->TTF_Init, nullptr);
  EXPECT_NE(text->TTF_RenderUTF8_Blended, nullptr);
  EXPECT_NE(text->FcInitLoadConfigAndFonts, nullptr);
  EXPECT_NE(text->FcCharSetHasChar, nullptr);
  EXPECT_NE(text->fribidi_get_bidi_types, nullptr);
  EXPECT_NE(text->fribidi_get_par_embedding_levels_ex, nullptr);
  EXPECT_NE(text->hb_unicode_funcs_get_default, nullptr);
  EXPECT_NE(text->hb_unicode_script, nullptr);
  // Looked up in the library itself: the character tables answer as HarfBuzz does.
  EXPECT_EQ(text->hb_unicode_script(text->hb_unicode_funcs_get_default(), U'\u05D0'), HB_SCRIPT_HEBREW);

  // The thread is joined at once, so its writes to the pointer and to the error are finished
  // before the test reads them.
  const platform::TextLibraries* fromWorker = nullptr;
  std::thread([&] { fromWorker = platform::TextLibraries::Open(error); }).join();
  EXPECT_EQ(fromWorker, text);
  EXPECT_EQ(&platform::Text(), text);
}

TEST(SharedLibrary, AMissingLibraryOrFunctionIsNamedInTheError) {
  std::string error;
  EXPECT_EQ(platform::OpenSharedLibrary("libduovex-no-such-library.so.0", error), nullptr);
  EXPECT_NE(error.find("cannot open libduovex-no-such-library.so.0"), std::string::npos) << error;

  // The failed open has left its message here; it is dropped so that what is printed or compared
  // below comes from the later calls.
  error.clear();
  void* mixer = platform::OpenSharedLibrary("libSDL2_mixer-2.0.so.0", error);
  ASSERT_NE(mixer, nullptr) << error;
  // Nothing calls through this pointer, so its signature does not matter; it only gives
  // FindFunction a variable to fill.
  int (*missing)(int) = nullptr;
  EXPECT_FALSE(platform::FindFunction(mixer, "libSDL2_mixer-2.0.so.0", "Mix_NoSuchFunction", missing, error));
  EXPECT_EQ(error, "libSDL2_mixer-2.0.so.0 has no Mix_NoSuchFunction");
}

}  // namespace
}  // namespace platform
