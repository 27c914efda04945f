// The import road end to end: a source whose path the user typed names something that cannot
// be imported. That source adds nothing, the lists keep what they held, the other source is
// still imported and "导入内容完成！" is shown.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/stories/StoryDriver.h"
#include "tests/stories/StoryHelpers.h"
#include "tests/support/OtherProcess.h"
#include "tests/support/ScratchFolder.h"

namespace quillmora::faults {
namespace {

using testing::FileHolder;
using testing::makeSparseFile;
using testing::ScratchFolder;

using stories::MessageBoxAnswer;
using stories::Screen;

// One way to break the main-word source; `name` labels the failure trace.
struct BadSource {
    const char* name;
    // Makes the thing the main-word path box names, in `folder`; gives that path.
    std::function<std::filesystem::path(const ScratchFolder& folder)> make;
};

// Adds "kept" by hand before importing, so the check can show that the failed source neither
// cleared nor changed what the list already held.
void importWithBadMainSource(const BadSource& bad) {
    SCOPED_TRACE(bad.name);
    const ScratchFolder folder;
    const auto badPath = bad.make(folder);
    const auto longTail = folder.write("tail.txt", "x\r\ny\r\n");
    auto d = stories::makeStoryDriver();
    stories::addByHand(*d, mainWindow.addMainWord, {"kept"});
    stories::importBothLists(*d, badPath, longTail);
    // Besides the rows, the count labels must match them: 1 main word and 2 long-tail words.
    d->check([](const Screen& s) {
        stories::expectLastMessageBox(s, "导入内容完成！", "完成", MessageBoxKind::Information);
        stories::expectRows(s, mainWindow.mainWords, {"kept"});
        stories::expectRows(s, mainWindow.longTailWords, {"x", "y"});
        stories::expectCountLabel(s, mainWindow.mainWordsCount, "1");
        stories::expectCountLabel(s, mainWindow.longTailCount, "2");
    });
    d->pressEscape(mainWindow);
    EXPECT_EQ(d->run(), 0);
}

TEST(ImportFaults, ASourceThatCannotBeImportedAddsNothing) {
    const std::vector<BadSource> cases = {
        {"a directory",
         [](const ScratchFolder& f) {
             std::filesystem::create_directory(f / "words.txt");
             f.write("words.txt/inside.txt", "inside\r\n");
             return f / "words.txt";
         }},
        {"a wildcard that matches a word file",
         [](const ScratchFolder& f) {
             f.write("words.txt", "a\r\nb\r\n");
             // A file matching the pattern exists, yet the path as typed is refused and no words
             // from it are added.
             return f / "w*.txt";
         }},
        {"a wildcard that matches nothing", [](const ScratchFolder& f) { return f / "none?.txt"; }},
        {"a sparse file of exactly 2 GiB",
         [](const ScratchFolder& f) {
             // Sparse, so the test takes no disk room while the size stays at exactly 2^31 bytes.
             makeSparseFile(f / "huge.txt", std::uintmax_t{1} << 31);
             return f / "huge.txt";
         }},
        {"a sparse file of more than 4 GiB",
         [](const ScratchFolder& f) {
             makeSparseFile(f / "huge.txt", (std::uintmax_t{1} << 32) + 5);
             return f / "huge.txt";
         }},
    };
    for (const auto& bad : cases) {
        importWithBadMainSource(bad);
    }
}

TEST(ImportFaults, AFileAnotherProcessHoldsOpenAddsNothing) {
    const ScratchFolder outer;
    auto held = outer.write("held.txt", "a\r\nb\r\n");
    // The holder keeps the file locked for the whole test; without the lock the case would prove
    // nothing, hence the ASSERT.
    const FileHolder holder(held);
    ASSERT_TRUE(holder.held());
    // The maker ignores the folder it is given and returns the held file, which lives in `outer`.
    importWithBadMainSource({"a file held open", [&](const ScratchFolder&) { return held; }});
}

}  // namespace
}  // namespace quillmora::faults
