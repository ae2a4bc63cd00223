// The cross-promotion list text and the icon lookup.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "services/app_button.hpp"
#include "services/app_parse_manager.hpp"
#include "support/temp_dir.hpp"

namespace Vessik::Plus {
namespace {

namespace fs = std::filesystem;

// Tests the parser of the tab-separated app list and the lookup that turns an icon name into a
// picture path. Names reduces a parsed list to its names, so the case table can compare which rows
// were kept and in what order, while a second test checks the fields of a single row. IconLookup
// builds a small asset tree on disk, with one file outside it, and tries names that lead inside
// and outside.
std::vector<std::string> Names(const AppParseManager& p) {
  std::vector<std::string> names;
  for (const AppInfo& a : p.GetAppList()) names.push_back(a.name);
  return names;
}

TEST(AppParseManager, ParsesTheListByItsRules) {
  struct Case {
    const char* what;
    // Optional, because a text that is absent is a case of its own, apart from one that holds only
    // a header.
    std::optional<std::string> text;
    std::vector<std::string> names;
  };
  const std::string header = "id\tname\ticon\tandroid\tios";
  const std::vector<Case> cases = {
      {"no text", std::nullopt, {}},
      {"only the header", header, {}},
      {"only the header, with its line end", header + "\n", {}},
      {"the first line is skipped whatever it holds",
       "1\tA\ta.png\thttp://a\tx\n2\tB\tb.png\thttp://b\ty",
       {"B"}},
      {"LF", header + "\n1\tA\ta\thttp://a\tia\n2\tB\tb\thttp://b\tib\n", {"A", "B"}},
      {"CR LF", header + "\r\n1\tA\ta\thttp://a\tia\r\n2\tB\tb\thttp://b\tib\r\n", {"A", "B"}},
      {"CR alone", header + "\r1\tA\ta\thttp://a\tia\r2\tB\tb\thttp://b\tib", {"A", "B"}},
      {"empty lines skipped", header + "\n\n\n1\tA\ta\thttp://a\tia\n\n", {"A"}},
      {"empty fourth field dropped", header + "\n1\tA\ta\t\thttp://other\n2\tB\tb\thttp://b\t", {"B"}},
      {"too few fields to reach a link", header + "\n1\tA\ta\n2\tB\tb\thttp://b", {"B"}},
      {"sixth and later fields ignored", header + "\n1\tA\ta\thttp://a\tia\textra\tmore", {"A"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Names(AppParseManager(c.text)), c.names) << c.what;
  }
}

TEST(AppParseManager, TakesFieldsAsTheyStand) {
  // The doubled backslash puts a backslash and the letter t into the text, not a tab, so the last
  // field stays in one piece. Spaces and quotes must survive too: nothing is trimmed or unescaped.
  const AppParseManager p(std::string("h\n 7 \t\"Quoted\" \ticons/x.png\thttp://a b\t\\tios\n"));
  ASSERT_EQ(p.GetAppList().size(), 1u);
  const AppInfo& a = p.GetAppList()[0];
  EXPECT_EQ(a.id, " 7 ");
  EXPECT_EQ(a.name, "\"Quoted\" ");
  EXPECT_EQ(a.icon, "icons/x.png");
  EXPECT_EQ(a.aaddres, "http://a b");
  EXPECT_EQ(a.iaddres, "\\tios");
  EXPECT_TRUE(a.IsValid());
  EXPECT_FALSE(AppInfo{}.IsValid());
}

class IconLookup : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root / "assets/images/apps");
    std::ofstream(root / "assets/images/apps/a.png") << "png";
    std::ofstream(root / "secret.png") << "not an asset";
    fs::create_symlink(root / "secret.png", root / "assets/images/apps/link.png");
  }
  support::TempDir temp;
  const fs::path& root = temp.path();
};

TEST_F(IconLookup, FindsIconsOnlyInsideTheImageFolder) {
  const fs::path assets = root / "assets";
  EXPECT_EQ(IconPicture(assets, "apps/a.png"), "images/apps/a.png");
  // The dot step is gone from the result, so both spellings give the same picture path.
  EXPECT_EQ(IconPicture(assets, "apps/./a.png"), "images/apps/a.png");
  // "apps" does exist inside the folder, but it is a directory and so no icon.
  for (const std::string& bad :
       std::vector<std::string>{"", "apps/missing.png", "../secret.png", "apps/../../secret.png",
                                (root / "secret.png").string(), "/etc/passwd", "apps", "apps/link.png"}) {
    EXPECT_EQ(IconPicture(assets, bad), "") << bad;
  }
}

}  // namespace
}  // namespace Vessik::Plus
