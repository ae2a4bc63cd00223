// Libraries opened at run time: the two the game opens so, and what a missing library or function says.

#include <gtest/gtest.h>

#include "platform/sdl/image_library.hpp"
#include "platform/sdl/mixer_library.hpp"
#include "platform/sdl/shared_library.hpp"

namespace {

// Both libraries have to be present where the test runs, since a failed Open ends it. The same
// error string goes through both calls, so the last check also shows that success leaves it empty.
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

// Covers the two ways a lookup can fail: the library does not open, or it opens but lacks the
// function.
TEST(SharedLibrary, AMissingLibraryOrFunctionIsNamedInTheError) {
  std::string error;
  EXPECT_EQ(platform::OpenSharedLibrary("libduovex-no-such-library.so.0", error), nullptr);
  // Searches for a part of the message, so any further detail in it does not matter.
  EXPECT_NE(error.find("cannot open libduovex-no-such-library.so.0"), std::string::npos) << error;

  // Emptied because the exact comparison at the end must see nothing but the second failure.
  error.clear();
  void* mixer = platform::OpenSharedLibrary("libSDL2_mixer-2.0.so.0", error);
  ASSERT_NE(mixer, nullptr) << error;
  int (*missing)(int) = nullptr;
  EXPECT_FALSE(platform::FindFunction(mixer, "libSDL2_mixer-2.0.so.0", "Mix_NoSuchFunction", missing, error));
  EXPECT_EQ(error, "libSDL2_mixer-2.0.so.0 has no Mix_NoSuchFunction");
}

}  // namespace
