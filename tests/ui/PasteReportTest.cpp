#include "ui/PasteReport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/SeenSteps.h"
#include "textio/ClipboardText.h"

namespace quillmora {
namespace {

using testing::SeenSteps;

// A paste into a list holding "old": the label when the list has items, and a box only when
// something was not added.
TEST(ReportPaste, ShowsTheLabelAndABoxOnlyWhenSomethingWasNotAdded) {
    struct Case {
        std::u16string text;
        std::vector<std::string> steps;
    };
    const std::string duplicate = "重复: 列表中存在相同的项目，不能重复添加！ (error)";
    const std::string leftOut =
        "无法粘贴: “😀”不是 GBK 字符，词语中不能使用，"
        "含有这类字符的 1 个词语没有粘贴。 (error)";
    const std::vector<Case> cases = {
        {u"new\nwords", {"main 3"}},         {u"new\nold", {"main 2"}},
        {u"old\r\n", {"main 1", duplicate}}, {u"old\n😀\nnew", {"main 2", leftOut}},
        {u"😀", {"main 1", leftOut}},         {u"\r\n\r\n", {"main 1"}},
    };
    for (const Case& c : cases) {
        WordList list;
        list.append("old");
        SeenSteps seen;
        reportPaste(appendPastedLines(c.text, list), list, seen.mainLabel, seen);
        EXPECT_EQ(seen.steps, c.steps) << std::string(c.text.begin(), c.text.end());
    }
    // An empty list that gets nothing keeps its label hidden, as after an import.
    WordList empty;
    SeenSteps seen;
    reportPaste(appendPastedLines(u"\n", empty), empty, seen.mainLabel, seen);
    EXPECT_TRUE(seen.steps.empty());
}

}  // namespace
}  // namespace quillmora
