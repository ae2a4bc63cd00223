// The level-data text and the designer's tool: what a text changes in the table, what it leaves alone, what
// stops it, and the printed form.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/core/world.hpp"
#include "engine/services/kv_store.hpp"
#include "game/level_data_text.hpp"
#include "game/level_edit.hpp"
#include "game/level_manager.hpp"

namespace Vessik::Duovex {
namespace {

// Exercises the tab-separated level text at two levels: the functions that parse, apply and format
// it, and the LevelEdit component that uses them when its world starts. The Tool fixture builds a
// small table with known values, snapshots it and runs that start inside its own constructor, so a
// test only has to compare the table, the log and the reported positions afterwards. Rows are
// matched to table entries by position, not by the level number they carry, and parsing finishes
// before copying begins.
constexpr const char* kHeader = "levelNumber\tDotsToTopList\tDotsOnTop\tDotsToBtmList\tDotsOnBtm\tAngleSet\n";

// Each field gets a value that can be worked out from n: level 2 holds 3, 1, 4, 2 and an angle of
// 20. The overwrite test repeats these numbers in its second row, so changing the formulas here
// makes that row count as an edit.
std::vector<std::shared_ptr<Level>> Table(int count) {
  std::vector<std::shared_ptr<Level>> table;
  for (int n = 1; n <= count; ++n) {
    auto l = std::make_shared<Level>(n, nullptr);
    l->DotsToTopList = n + 1;
    l->DotsOnTop = 1;
    l->DotsToBtmList = n + 2;
    l->DotsOnBtm = 2;
    l->AngleSet = 10 * n;
    table.push_back(l);
  }
  return table;
}

// Copies the levels themselves, not the pointers. The tool edits the shared objects in place, so a
// copied list of pointers would change along with the table and compare equal whatever happened.
std::vector<Level> Values(const std::vector<std::shared_ptr<Level>>& table) {
  std::vector<Level> out;
  for (const auto& l : table) out.push_back(*l);
  return out;
}

// A table and the tool in a world of their own; the tool starts with the world.
struct Tool {
  // By the time this returns, the tool has already printed or overwritten whatever its flags asked
  // for. The callback captures this, so a Tool has to stay where it was built.
  Tool(int tableSize, std::optional<std::string> text, bool print, bool reset)
      : capture(log), world(log, store) {
    world.BeginLoad();
    engine::Node& node = world.CreateNode("Levels");
    edit = &node.AddComponentWith<LevelEdit>([&](LevelEdit& e) {
      e.DataText = std::move(text);
      e.DoPrint = print;
      e.DoReset = reset;
      e.onTableEdited = [this](const std::vector<int>& changed) { edited = changed; };
    });
    levels = &node.AddComponent<LevelManager>();
    levels->levels = Table(tableSize);
    // Taken before the load ends and the pending starts run, while the table still holds its
    // authored values.
    authored = Values(levels->levels);
    world.EndLoad();
    world.StartPending();
  }
  // The member order matters: capture and world are both constructed from log, and world also from
  // store. Members are destroyed in reverse, so the world goes before the log and the store it was
  // given.
  engine::Log log;
  engine::LogCapture capture;
  engine::MemoryStore store;
  engine::World world;
  LevelEdit* edit = nullptr;
  LevelManager* levels = nullptr;
  std::vector<Level> authored;
  std::vector<int> edited;
};

TEST(LevelDataText, RowsFieldsAndLineBreaks) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<EditLevelData> rows;
  };
  // The first line is skipped whatever it says, so a bare "h" serves as a header. The blank line
  // in the LF case yields no row and no error.
  const Case cases[] = {
      {"header only", "levelNumber\tDotsToTopList", {}},
      {"LF",
       std::string(kHeader) + "5\t3\t0\t4\t1\t90\n\n6\t1\t1\t1\t1\t0\n",
       {{5, 3, 0, 4, 1, 90}, {6, 1, 1, 1, 1, 0}}},
      {"CR LF", "h\r\n5\t3\t0\t4\t1\t90\r\n6\t1\t1\t1\t1\t0\r\n", {{5, 3, 0, 4, 1, 90}, {6, 1, 1, 1, 1, 0}}},
      {"CR alone", "h\r5\t3\t0\t4\t1\t90", {{5, 3, 0, 4, 1, 90}}},
      {"seventh field ignored", "h\n5\t3\t0\t4\t1\t90\tword", {{5, 3, 0, 4, 1, 90}}},
      {"signs and spaces", "h\n +5 \t+3\t 0\t4 \t+1\t-90", {{5, 3, 0, 4, 1, -90}}},
      {"no final line break", "h\n1\t2\t3\t4\t5\t6", {{1, 2, 3, 4, 5, 6}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<EditLevelData> rows;
    // An empty string means success; any other result is the error message.
    EXPECT_EQ(ParseLevelDataText(c.text, rows), "");
    EXPECT_EQ(rows, c.rows);
  }
}

TEST(LevelDataText, ABadLineStopsTheImportAndNamesItsLine) {
  struct Case {
    std::string text;
    const char* error;
    std::size_t rowsBefore;
  };
  const Case cases[] = {
      {"h\r\n1\t2\t3\t4\t5\t6\r\n1\t2\t3\t4\t5\r\n1\t2\t3\t4\t5\t6\r\n", "line 3: expected 6", 1},
      {"h\n1\t2\tthree\t4\t5\t6\n", "line 2: DotsOnTop 'three'", 0},
      {"h\n1\t2\t3\t4\t5\t99999999999\n", "line 2: AngleSet", 0},
      {"h\n1\t2\t3\t4\t5\t\n", "line 2: AngleSet ''", 0},
      {"h\n1\t2\t+-3\t4\t5\t6\n", "line 2: DotsOnTop", 0},
      {"h\n1 2 3 4 5 6\n", "line 2: expected 6 tab-separated fields, found 1", 0},
      {"h\n1\t2\t3\t-4\t5\t6\n", "line 2: DotsToBtmList -4 is a negative dot count", 0},
      {"h\n1\t2\t3\t4\t2147483647\t6\n", "line 2: DotsOnBtm 2147483647 is more than 40 dots", 0},
      {"h\n1\t41\t3\t4\t5\t6\n", "line 2: DotsToTopList 41 is more than 40 dots", 0},
      {"h\n1\t2\t3\t4\t5\t361\n", "line 2: AngleSet 361 is outside -360 to 360", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    std::vector<EditLevelData> rows;
    const std::string error = ParseLevelDataText(c.text, rows);
    // With a start position of 0, rfind can match only at the beginning, so this is a prefix check
    // that leaves the rest of the message free.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    EXPECT_EQ(rows.size(), c.rowsBefore);
  }
}

TEST(LevelEditTool, OverwritesEntriesByPositionAndKeepsTheRotationFields) {
  // The first row says level 40 but lands in entry 0 because it is the first row. There is no
  // third row, so entry 2 must keep its authored values.
  Tool t(3, std::string(kHeader) + "40\t3\t0\t4\t1\t90\tword\n2\t3\t1\t4\t2\t20\n", false, true);
  const Level& first = *t.levels->levels[0];
  EXPECT_EQ(first.levelNumber, 40);
  EXPECT_EQ(first.DotsToTopList, 3);
  EXPECT_EQ(first.DotsOnTop, 0);
  EXPECT_EQ(first.DotsToBtmList, 4);
  EXPECT_EQ(first.DotsOnBtm, 1);
  EXPECT_EQ(first.AngleSet, 90);
  EXPECT_EQ(first.rotateDelay, t.authored[0].rotateDelay);
  EXPECT_EQ(first.rotateEaseType, t.authored[0].rotateEaseType);
  EXPECT_EQ(first.sizeRayonRation, t.authored[0].sizeRayonRation);
  // Found as level 1 still: lookup goes by position.
  EXPECT_EQ(LevelManager::GetLevel(1, t.store).get(), &first);
  EXPECT_EQ(*t.levels->levels[2], t.authored[2]);
  EXPECT_EQ(t.edited, std::vector<int>{1});  // the second row repeats the authored level 2
  EXPECT_TRUE(t.capture.errors().empty());
}

// The last case shows that an import is all or nothing as far as parsing goes: its first row is
// good, yet the bad one after it keeps both out of the table. A text without rows, or no text, is
// not an error.
TEST(LevelEditTool, WhatLeavesTheTableUnchanged) {
  struct Case {
    const char* name;
    std::optional<std::string> text;
    bool reset;
    bool error;
  };
  const Case cases[] = {
      {"header only", std::string(kHeader), true, false},
      {"no text", std::nullopt, true, false},
      {"flag off", std::string(kHeader) + "9\t9\t9\t9\t9\t9\n", false, false},
      {"bad second row", std::string(kHeader) + "9\t9\t9\t9\t9\t9\n9\tx\t9\t9\t9\t9\n", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tool t(3, c.text, false, c.reset);
    EXPECT_EQ(Values(t.levels->levels), t.authored);
    EXPECT_TRUE(t.edited.empty());
    EXPECT_EQ(t.capture.errors().size(), c.error ? 1u : 0u);
    if (c.error) {
      EXPECT_EQ(t.edit->EditLevelDatas.size(), 1u);  // the row before the bad one was parsed
      EXPECT_NE(t.capture.errors()[0].find("line 3"), std::string::npos) << t.capture.errors()[0];
    }
  }
}

// Unlike a parse error, running out of table entries keeps what was already copied: rows 1 and 2
// are applied and reported, row 3 logs the error, and row 4 adds no second one because the copy
// has stopped.
TEST(LevelEditTool, RowsPastTheTablesEndStopTheCopyWithAnError) {
  Tool t(2, std::string(kHeader) + "1\t7\t0\t7\t0\t0\n2\t8\t0\t8\t0\t0\n3\t9\t0\t9\t0\t0\n4\t9\t0\t9\t0\t0\n",
         false, true);
  EXPECT_EQ(t.levels->levels[0]->DotsToTopList, 7);
  EXPECT_EQ(t.levels->levels[1]->DotsToTopList, 8);
  ASSERT_EQ(t.capture.errors().size(), 1u);
  EXPECT_NE(t.capture.errors()[0].find("row 3"), std::string::npos) << t.capture.errors()[0];
  EXPECT_EQ(t.edited, (std::vector<int>{1, 2}));
}

TEST(LevelEditTool, PrintsTheAuthoredValuesBeforeAnOverwrite) {
  Tool t(3, std::string(kHeader) + "40\t9\t9\t9\t9\t9\n", true, true);
  const std::vector<std::string> expected{"--------------------------", "levelNumber 1 2 3",
                                          "DotsToTopList 2 3 4",        "DotsOnTop 1 1 1",
                                          "DotsToBtmList 3 4 5",        "DotsOnBtm 2 2 2"};
  // Only the first six lines are compared, so anything logged after them is left open. Level
  // number 1 among them, not 40, proves that printing came before the overwrite.
  std::vector<std::string> printed(t.capture.lines().begin(), t.capture.lines().begin() + 6);
  EXPECT_EQ(printed, expected);
  EXPECT_EQ(t.levels->levels[0]->levelNumber, 40);
  // The accumulators keep growing with each print; the AngleSet one never does.
  t.edit->PrintLevelData();
  // The first print left "levelNumber 1 2 3"; the second appends 40 2 3, read from the table after
  // the overwrite.
  EXPECT_EQ(t.edit->LevelString, "levelNumber 1 2 3 40 2 3");
  EXPECT_EQ(t.edit->LevelString5, "AngleSet");
}

// Not even the dashed separator line is logged.
TEST(LevelEditTool, AnEmptyTablePrintsNothing) {
  Tool t(0, std::nullopt, true, false);
  EXPECT_TRUE(t.capture.lines().empty());
}

TEST(LevelDataText, AnExportReadBackChangesNothing) {
  auto table = Table(5);
  const std::vector<Level> before = Values(table);
  // The bounds are level positions counted from 1 with both ends included, so 1 to 5 gives five
  // rows.
  const std::string text = FormatLevelDataText(table, 1, 5);
  EXPECT_EQ(text.substr(0, text.find('\n') + 1), kHeader);
  std::vector<EditLevelData> rows;
  ASSERT_EQ(ParseLevelDataText(text, rows), "");
  ASSERT_EQ(rows.size(), 5u);
  std::vector<int> changed;
  // Only positions whose values really differ are reported, so writing back equal values leaves
  // the list empty.
  EXPECT_EQ(ApplyLevelData(rows, table, &changed), "");
  EXPECT_TRUE(changed.empty());
  EXPECT_EQ(Values(table), before);
}

}  // namespace
}  // namespace Vessik::Duovex
