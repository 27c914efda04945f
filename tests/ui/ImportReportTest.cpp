#include "ui/ImportReport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/SeenSteps.h"

namespace quillmora {
namespace {

using testing::SeenSteps;

const std::string kDone = "完成: 导入内容完成！ (information)";

WordList listOfCount(int count) {
    WordList list;
    for (int i = 0; i < count; ++i) {
        list.append(std::to_string(i));
    }
    return list;
}

// The import window's "导入！": the labels of both lists, then the boxes. The label of a list
// that is still empty stays hidden; the completion message comes whatever was imported.
TEST(ReportImport, BothLabelsThenTheWordsLeftOutThenTheMessage) {
    struct Case {
        int mainCount;
        int longTailCount;
        ImportOutcome outcome;
        std::vector<std::string> steps;
    };
    const std::string leftOut =
        "无法导入: “🙂”不是 GBK 字符，词语中不能使用，"
        "含有这类字符的 3 个词语没有导入。 (error)";
    const std::vector<Case> cases = {
        {2, 2, {4, 0, 0}, {"main 2", "tail 2", kDone}},
        // Imported again: nothing new, the labels show the same counts once more.
        {2, 2, {0, 0, 0}, {"main 2", "tail 2", kDone}},
        {1, 1, {2, 3, U'🙂'}, {"main 1", "tail 1", leftOut, kDone}},
        {0, 0, {0, 0, 0}, {kDone}},
        {0, 2, {2, 0, 0}, {"tail 2", kDone}},
        {1, 0, {1, 0, 0}, {"main 1", kDone}},
    };
    for (const Case& c : cases) {
        const WordList mainWords = listOfCount(c.mainCount);
        const WordList longTailWords = listOfCount(c.longTailCount);
        SeenSteps seen;
        reportImport({{mainWords, seen.mainLabel}, {longTailWords, seen.longTailLabel}}, c.outcome,
                     seen);
        EXPECT_EQ(seen.steps, c.steps) << c.mainCount << " " << c.longTailCount;
    }
}

// Files dropped on a list box: its one label, then the same boxes.
TEST(ReportImport, OfDroppedFilesTheListsLabelThenTheBoxes) {
    const WordList list = listOfCount(4);
    SeenSteps seen;
    reportImport({{list, seen.mainLabel}}, {3, 1, U'😀'}, seen);
    EXPECT_EQ(seen.steps, (std::vector<std::string>{"main 4",
                                                    "无法导入: “😀”不是 GBK 字符，词语中不能使用，"
                                                    "含有这类字符的 1 个词语没有导入。 (error)",
                                                    kDone}));

    const WordList empty;
    SeenSteps none;
    reportImport({{empty, none.longTailLabel}}, {}, none);
    EXPECT_EQ(none.steps, std::vector<std::string>{kDone});
}

}  // namespace
}  // namespace quillmora
