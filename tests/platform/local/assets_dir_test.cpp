// Where the game finds its data without --assets: the installed layout beside the binary, else the build's.

#include "platform/local/assets_dir.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "support/temp_dir.hpp"

namespace platform {
namespace {

TEST(AssetsDirTest, AnInstallFindsItsDataBesideItsBinaryWhereverItWasMoved) {
  const support::TempDir temp;
  const std::filesystem::path prefix = temp.path() / "moved" / "usr";
  std::filesystem::create_directories(prefix / "bin");
  std::filesystem::create_directories(prefix / "share" / "duovex");
  std::ofstream(prefix / "share" / "duovex" / "scene.json") << "{}";
  EXPECT_EQ(platform::FindAssetsDir(prefix / "bin" / "duovex", "../share/duovex", "/src/assets"),
            prefix / "share" / "duovex");
}

TEST(AssetsDirTest, ABuildTreeBinaryUsesTheSourceAssets) {
  const support::TempDir temp;
  std::filesystem::create_directories(temp.path() / "share" / "duovex");  // a folder without the scene file
  EXPECT_EQ(platform::FindAssetsDir(temp.path() / "bin" / "duovex", "../share/duovex", "/src/assets"),
            "/src/assets");
  EXPECT_EQ(platform::FindAssetsDir(std::nullopt, "../share/duovex", "/src/assets"), "/src/assets");
}

TEST(AssetsDirTest, ThisExecutableIsTheTestItself) {
  const auto self = platform::ThisExecutable();
  ASSERT_TRUE(self.has_value());
  EXPECT_EQ(self->filename(), "test_platform");
}

}  // namespace
}  // namespace platform
