// Names and numbers from outside: asset names stay inside their folder, stored texts read as numbers only
// when they spell one, and texts have a length limit.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/asset_path.hpp"
#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/core/world.hpp"
#include "engine/services/kv_store.hpp"
#include "engine/services/stored_value.hpp"
#include "engine/text/localization.hpp"
#include "engine/ui/ui.hpp"
#include "engine/ui/ui_layout.hpp"
#include "engine/ui/ui_operations.hpp"
#include "support/temp_dir.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Builds an assets folder with one image and puts a readable file beside it, outside the folder,
// as the target for names that try to leave.
class AssetFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    assets_ = base_ / "assets";
    fs::create_directories(assets_ / "images");
    // The unnamed stream closes at the end of the statement, so the bytes are on disk before a
    // test looks at the file.
    std::ofstream(assets_ / "images" / "dot.png") << "png";
    std::ofstream(base_ / "secret.txt") << "secret";
  }
  support::TempDir temp_;
  // Bound to temp_'s path, so temp_ has to be declared first: members are initialised in the order
  // of declaration.
  const fs::path& base_ = temp_.path();
  fs::path assets_;
};

TEST_F(AssetFolder, OnlyRegularFilesInsideTheFolderResolve) {
  // The link's name lies inside the folder but its target does not, so checking the spelling alone
  // would accept it.
  fs::create_symlink(base_ / "secret.txt", assets_ / "images" / "out.png");
  // A relative target is resolved from the link's own folder, so this one ends at images/dot.png,
  // stays inside and is accepted.
  fs::create_symlink("dot.png", assets_ / "images" / "alias.png");
  fs::create_symlink("/dev/zero", assets_ / "images" / "device.png");
  // Asserted because without the FIFO its case would still be refused, merely as a missing file,
  // and would prove nothing.
  ASSERT_EQ(mkfifo((assets_ / "images" / "fifo.png").c_str(), 0600), 0);
  struct Case {
    const char* name;
    bool resolves;
  };
  // Some refused names, such as images/./dot.png and images//dot.png, would lead to the real
  // image: they are turned down for their spelling, not for where they end.
  for (const Case c :
       {Case{"images/dot.png", true}, Case{"images/alias.png", true}, Case{"images", false},
        Case{"images/out.png", false}, Case{"images/device.png", false}, Case{"images/fifo.png", false},
        Case{"../secret.txt", false}, Case{"images/../../secret.txt", false}, Case{"images/./dot.png", false},
        Case{"images//dot.png", false}, Case{"", false}, Case{"images\\dot.png", false},
        Case{"images/missing.png", false}}) {
    SCOPED_TRACE(c.name);
    std::string error;
    const auto path = engine::ResolveAssetPath(assets_, c.name, error);
    EXPECT_EQ(path.has_value(), c.resolves) << error;
    EXPECT_EQ(error.empty(), c.resolves);
    if (!c.resolves) {
      // For the empty name this holds for any message, since an empty text is found at position 0;
      // for the others the name must appear as given.
      EXPECT_NE(error.find(c.name), std::string::npos) << "the line names the refused name";
    }
  }
  std::string error;
  // Joining an absolute path to a folder with the filesystem library's slash drops the folder, so
  // such a name has to be refused and not just appended.
  EXPECT_FALSE(engine::ResolveAssetPath(assets_, (base_ / "secret.txt").string(), error)) << "absolute";
}

// Blanks around the number and a single sign are accepted; fractions, exponents, hex and trailing
// letters are not. 2147483647 still fits, while 2147483648 gives no value instead of wrapping
// round.
TEST(StoredInt, TextsThatSpellA32BitNumber) {
  struct Case {
    const char* text;
    std::optional<std::int32_t> value;
  };
  for (const Case c : {Case{"12", 12}, Case{" 12 ", 12}, Case{"+7", 7}, Case{"-2147483648", INT32_MIN},
                       Case{"2147483647", INT32_MAX}, Case{"2147483648", std::nullopt},
                       Case{"1.5", std::nullopt}, Case{"0x10", std::nullopt}, Case{"1e3", std::nullopt},
                       Case{"", std::nullopt}, Case{"  ", std::nullopt}, Case{"++1", std::nullopt},
                       Case{"+-1", std::nullopt}, Case{"12abc", std::nullopt}, Case{"null", std::nullopt}}) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    EXPECT_EQ(engine::ParseStoredInt(c.text), c.value);
  }
  // The value would be 1, but the text has 41 characters and is refused for its length.
  EXPECT_EQ(engine::ParseStoredInt(std::string(40, '0') + "1"), std::nullopt) << "longer than any number";
  EXPECT_EQ(engine::StoredInt(engine::StoredValue{std::int32_t{-4}}), -4);
}

// Rows two to five hold a good text, one of 1001 bytes, a key of 65 and a text of exactly 1000.
// The limit itself is allowed, so Short and Edge load and the count is 2.
TEST(TextLimits, ARowPastTheLimitIsReportedAndSkipped) {
  engine::Log log;
  engine::LogCapture capture(log);
  engine::Localization texts(log);
  const std::string content = "language\tkey\ttext\nEnglish\tShort\tfine\nEnglish\tLong\t" +
                              std::string(1001, 'x') + "\nEnglish\t" + std::string(65, 'k') +
                              "\tx\nEnglish\tEdge\t" + std::string(1000, 'y') + "\n";
  EXPECT_EQ(texts.LoadText(content, "texts.tsv"), 2);
  EXPECT_TRUE(texts.HasText(engine::Language::English, "Edge"));
  EXPECT_FALSE(texts.HasText(engine::Language::English, "Long"));
  ASSERT_EQ(capture.errors().size(), 2u);
  EXPECT_EQ(capture.errors()[0], "texts.tsv:3: text of Long longer than 1000 bytes");
  EXPECT_EQ(capture.errors()[1], "texts.tsv:4: key longer than 64 bytes");
}

// Each number is valid JSON but too large for its field: 1e300 and 1e39 exceed a float, 1e20 a
// 32-bit integer. Each one is reported and replaced by the default, and the panel is still built.
TEST(LayoutBounds, NumbersNoScreenHoldsAndWrongTypesAreRefused) {
  engine::Log log;
  engine::LogCapture capture(log);
  engine::MemoryStore store;
  engine::World world(log, store);
  engine::UiOperations operations(log);
  engine::UiLayoutBuilder builder(log, operations);
  engine::Node* made = builder.BuildText(
      R"({"name": "Panel", "size": [1e300, 10], "grid": {"columns": 1e20},
          "children": [{"name": "Caption", "label": {"text": "hi", "size": 1e39}}]})",
      "panel.json", world.root());
  ASSERT_NE(made, nullptr);
  EXPECT_FLOAT_EQ(made->GetComponent<engine::RectTransform>()->sizeDelta.x, 100.0f);  // the default
  ASSERT_NE(made->GetComponent<engine::GridLayout>(), nullptr);
  EXPECT_EQ(made->GetComponent<engine::GridLayout>()->columns, 1);
  EXPECT_FLOAT_EQ(made->Find("Caption")->GetComponent<engine::Label>()->fontSize, 40.0f);
  // One message for each refused number, including the one in the child, so the first error does
  // not stop the rest from being read.
  ASSERT_EQ(capture.errors().size(), 3u);
  EXPECT_EQ(capture.errors()[0], "panel.json: Panel: \"size\" is [x, y]");

  // Empties the capture so that the count below covers the second layout alone.
  capture.Clear();
  // A text where wrap expects another type costs one message, not the node, which is still made
  // under its name.
  made = builder.BuildText(R"({"name": "Odd", "label": {"text": "x", "wrap": "yes"}})", "odd.json",
                           world.root());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->name(), "Odd");
  ASSERT_EQ(capture.errors().size(), 1u);
  EXPECT_NE(capture.errors()[0].find("wrong type"), std::string::npos) << capture.errors()[0];
}

}  // namespace
}  // namespace engine
