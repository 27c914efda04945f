/*
 * Tests the import of word files into a WordList: each file is decoded, cut at the chosen
 * separator, and its pieces are appended through the list's skip rule, which drops empty pieces
 * and pieces the list already holds. Files are written into a ScratchFolder and read back by
 * importSource, batchImport or importDroppedFiles, and appendEachPiece and appendEachWord are also
 * tested alone on text in memory. Words whose characters code page 936 cannot hold are left out,
 * counted, and reported with the first refused character. itemsOf and told turn a list and an
 * outcome into values that one EXPECT_EQ can compare.
 */
#include "textio/BatchImport.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/ScratchFolder.h"
#include "textio/SplitText.h"
#include "textio/WordFileText.h"

namespace quillmora {
namespace {

using testing::ScratchFolder;

// A std::string copy of the choice, so the cases below can build texts from it with +.
const std::string kCarriageReturn(kCarriageReturnChoice);

// Reads every position from 0 to count() - 1, so a comparison checks the order of the items as
// well as the items themselves.
std::vector<std::string> itemsOf(const WordList& list) {
    std::vector<std::string> items;
    for (WordList::Position p = 0; p < list.count(); ++p) {
        items.push_back(list.itemAt(p));
    }
    return items;
}

// What an import did, to compare in one piece.
std::tuple<std::size_t, std::size_t, char32_t> told(const ImportOutcome& outcome) {
    // A firstRefused of 0 is what the cases below expect when nothing was left out.
    return {outcome.wordsAdded, outcome.wordsLeftOut, outcome.firstRefused};
}
using Told = std::tuple<std::size_t, std::size_t, char32_t>;

// Only the exact bytes of the choice become CR LF; a trailing blank, an empty box, or an escaped
// spelling stays a literal separator as typed.
TEST(SeparatorFor, OnlyTheExactChoiceStandsForCrLf) {
    EXPECT_EQ(separatorFor(kCarriageReturn), "\r\n");
    EXPECT_EQ(separatorFor(kCarriageReturn + " "), kCarriageReturn + " ");
    EXPECT_EQ(separatorFor("回车符"), "回车符");  // the UTF-8 spelling is other bytes
    EXPECT_EQ(separatorFor(""), "");
    EXPECT_EQ(separatorFor("\\r\\n"), "\\r\\n");
    EXPECT_EQ(separatorFor(","), ",");
}

TEST(ImportSource, SplitsAtTheSeparatorAndSkipsEmptyAndKnownPieces) {
    const ScratchFolder folder;
    struct Case {
        std::string content;
        std::string separatorBox;
        std::vector<std::string> items;
    };
    // Traced: "a\r\nb\r\n\r\na\r\n" cut at CR LF gives a, b, "", a, "", and the empty pieces and
    // the repeated a are skipped. An empty box keeps the whole file as one item, and LF alone is
    // no CR LF. The last content is 6 bytes, a CR LF NUL b CR, and the text ends at the NUL.
    const std::vector<Case> cases = {
        {"a\r\nb\r\n\r\na\r\n", kCarriageReturn, {"a", "b"}},
        {"a\r\nb\r\n", "", {"a\r\nb\r\n"}},
        {"a,b,,c", ",", {"a", "b", "c"}},
        {"a\\r\\nb\r\nc", "\\r\\n", {"a", "b\r\nc"}},
        {"x" + kCarriageReturn + " y" + kCarriageReturn + "z",
         kCarriageReturn + " ",
         {"x", "y" + kCarriageReturn + "z"}},
        {"\xB0\xA1\r\n\xB0\xA2\r\n", kCarriageReturn, {"\xB0\xA1", "\xB0\xA2"}},
        {"a\nb\n", kCarriageReturn, {"a\nb\n"}},
        {std::string("a\r\n\0b\r\n", 6), kCarriageReturn, {"a"}},
    };
    for (const auto& c : cases) {
        WordList list;
        // The same name is written again for each case, and the write truncates, so each import
        // sees only that case's bytes.
        importSource({folder.write("words.txt", c.content), c.separatorBox}, list);
        EXPECT_EQ(itemsOf(list), c.items) << c.content;
        // Importing into an empty list leaves it with no selection.
        EXPECT_EQ(list.selection(), WordList::kNoSelection);
    }
}

// Thousands of pieces, so they reach the list in several batches, with repeats within and
// across batches and of what the list held: the same items as the skip rule applied one piece
// at a time.
TEST(AppendEachPiece, IsTheSkipRuleOnePieceAtATime) {
    // A fixed seed keeps the generated text, and so the expected list, the same on every run.
    std::mt19937 random(7);
    std::string text;
    for (int i = 0; i < 6000; ++i) {
        // 6000 draws from 2500 values make many repeats, and each multiple of 7 makes an empty
        // piece.
        const auto word = random() % 2500;
        text += word % 7 == 0 ? "" : "\xB4\xCA" + std::to_string(word);
        text += "\r\n";
    }
    WordList expected;
    // The literal is split because a hex escape takes every hex digit after it, so "\xCA14" would
    // be read as a single escape.
    expected.append(
        "\xB4\xCA"
        "14");
    WordList list;
    list.append(
        "\xB4\xCA"
        "14");
    // The expected list is built one piece at a time with splitText and isSkipped, which is the
    // rule the batched append must match.
    for (const std::string_view piece : splitText(text, "\r\n")) {
        if (!expected.isSkipped(piece)) {
            expected.append(piece);
        }
    }
    appendEachPiece(text, "\r\n", list);
    EXPECT_EQ(itemsOf(list), itemsOf(expected));
    // This makes sure the text gave many distinct items, so the batches were really filled.
    EXPECT_GT(list.count(), 1500);
}

// The words of a Unicode file are the words it shows: the same list as the same words in GBK.
TEST(ImportSource, UnicodeFilesGiveTheWordsTheyHold) {
    using namespace std::string_literals;
    const ScratchFolder folder;
    const std::string gbk = "\xB1\xB1\xBE\xA9\xCA\xD0\r\n\xC9\xCF\xBA\xA3\r\na,b\r\n";
    const std::vector<std::string> words = {"\xB1\xB1\xBE\xA9\xCA\xD0", "\xC9\xCF\xBA\xA3", "a,b"};
    struct Case {
        std::string name;
        std::string content;
    };
    // Each case holds the same three lines in another encoding. Unicode files come out as code
    // page 936 text, and their LF-only line ends still split at the CR LF choice.
    const std::vector<Case> cases = {
        {"gbk", gbk},
        {"utf-8 with a mark", "\xEF\xBB\xBF北京市\r\n上海\r\na,b\r\n"},
        // 北京市 is an odd run of bytes in UTF-8: read as it is, it would swallow the CR.
        {"utf-8 without a mark", "北京市\r\n上海\r\na,b"},
        {"utf-8 with LF", "北京市\n上海\na,b\n"},
        {"utf-16 LE", "\xFF\xFE\x17\x53\xAC\x4E\x02\x5E\r\0\n\0\x0A\x4E\x77\x6D\n\0a\0,\0b\0"s},
        {"utf-16 BE", "\xFE\xFF\x53\x17\x4E\xAC\x5E\x02\0\n\x4E\x0A\x6D\x77\0\r\0\n\0a\0,\0b"s},
    };
    for (const Case& c : cases) {
        WordList list;
        const ImportOutcome outcome =
            importSource({folder.write("words.txt", c.content), kCarriageReturn}, list);
        EXPECT_EQ(itemsOf(list), words) << c.name;
        // Every character here is held by code page 936, so nothing is counted as left out.
        EXPECT_EQ(outcome.wordsLeftOut, 0U) << c.name;
    }
}

TEST(AppendEachWord, LeavesOutWordsWithCharactersNoWordCanHold) {
    // The lines are 北京, 😀, 上海€,x, 上海, 北京😀 and ok, and the three that hold the emoji or € are left
    // out.
    WordFileText file = decodeWordFile("北京\n😀\n上海€,x\n上海\n北京😀\nok");
    ASSERT_EQ(file.encoding, TextEncoding::Utf8);
    WordList list;
    LeftOutWords leftOut = appendEachWord(file, "\r\n", list);
    EXPECT_EQ(itemsOf(list),
              (std::vector<std::string>{"\xB1\xB1\xBE\xA9", "\xC9\xCF\xBA\xA3", "ok"}));
    EXPECT_EQ(leftOut.count, 3U);
    EXPECT_EQ(leftOut.firstAt, 6U);  // 北京 CR LF, then the emoji
    EXPECT_EQ(file.firstRefused, U'😀');
    // At commas: the pieces are other, and so is what is left out.
    WordList commas;
    // Cut at commas, the pieces are a😀, b and c😀, so two are left out and only b goes in.
    leftOut = appendEachWord(decodeWordFile("a😀,b,c😀"), ",", commas);
    EXPECT_EQ(leftOut.count, 2U);
    EXPECT_EQ(itemsOf(commas), std::vector<std::string>{"b"});

    // Asked for, bytes that begin no character of code page 936 leave their word out too.
    file = decodeWordFile("a\r\n\xB0\xA1\r\nc\x81\x7F\r\n\x80\xFF\r\nb\xB0");
    ASSERT_EQ(file.encoding, TextEncoding::Gbk);
    WordList whole;
    leftOut = appendEachWord(file, "\r\n", whole, true);
    EXPECT_EQ(leftOut.count, 2U);
    EXPECT_EQ(leftOut.firstAt, 8U);
    EXPECT_EQ(itemsOf(whole), (std::vector<std::string>{"a", "\xB0\xA1", "\x80\xFF"}));
}

TEST(AppendEachWord, LeavesOutTheWordABrokenFileCutShort) {
    using namespace std::string_literals;
    struct Case {
        std::string name;
        std::string bytes;
        std::string separator;
        std::vector<std::string> items;
    };
    // After a lone trailing byte or a lone high surrogate, the rest of the file is dropped. The
    // word that was cut short goes with it, so only what came before a finished separator remains.
    const std::vector<Case> cases = {
        // "a CR LF bc", then half a unit: bc may have been longer.
        {"odd length",
         "\xFF\xFE"
         "a\0\r\0\n\0b\0c\0d"s,
         "\r\n",
         {"a"}},
        {"odd length after a line end",
         "\xFF\xFE"
         "a\0\r\0\n\0d"s,
         "\r\n",
         {"a"}},
        {"a broken surrogate",
         "\xFF\xFE"
         "a\0\n\0b\0\x3D\xD8"
         "c\0\n\0d\0"s,
         "\r\n",
         {"a"}},
        {"the whole file as one word",
         "\xFF\xFE"
         "a\0\n\0b\0\x3D\xD8"s,
         "",
         {}},
        {"a comma",
         "\xFF\xFE"
         "a\0,\0b\0\x3D\xD8"s,
         ",",
         {"a"}},
        {"not broken",
         "\xFF\xFE"
         "a\0\n\0b\0"s,
         "\r\n",
         {"a", "b"}},
    };
    for (const Case& c : cases) {
        const WordFileText file = decodeWordFile(c.bytes);
        WordList list;
        // A word dropped because the file was cut short is not counted among the words left out.
        EXPECT_EQ(appendEachWord(file, c.separator, list).count, 0U) << c.name;
        EXPECT_EQ(itemsOf(list), c.items) << c.name;
    }
}

TEST(ImportSource, KeepsWhatTheListHeldAndItsSelection) {
    const ScratchFolder folder;
    const auto file = folder.write("words.txt", "b\r\nc\r\na\r\n");
    WordList list;
    list.append("a");
    list.append("z");
    list.select(1);
    importSource({file, kCarriageReturn}, list);
    // Imported items go after the ones already held, and the selection stays on the same position.
    EXPECT_EQ(itemsOf(list), (std::vector<std::string>{"a", "z", "b", "c"}));
    EXPECT_EQ(list.selection(), 1);
    importSource({file, kCarriageReturn}, list);  // the same file again adds nothing
    EXPECT_EQ(list.count(), 4);
}

TEST(ImportSource, SkipsSourcesThatGiveNothing) {
    const ScratchFolder folder;
    // This file exists so that "*.txt" would match it if the name were expanded; it still gives
    // nothing.
    folder.write("words.txt", "a");
    // An empty path, a missing file, a folder, an empty file, a file that starts with NUL, and a
    // wildcard name are each expected to give an empty list.
    const std::vector<std::filesystem::path> paths = {
        "",
        folder / "missing.txt",
        folder.path(),
        folder.write("empty.txt", ""),
        folder.write("nul.txt", std::string("\0a", 2)),
        folder / "*.txt",
    };
    for (const auto& path : paths) {
        WordList list;
        importSource({path, kCarriageReturn}, list);
        EXPECT_EQ(list.count(), 0) << path;
    }
}

TEST(BatchImport, EachSourceIntoItsListAndWhatEachDid) {
    const ScratchFolder folder;
    const auto mainFile = folder.write("main.txt", "red\r\nblue\r\n");
    const auto tailFile = folder.write("tail.txt", "car,bike,car");
    WordList mainWords;
    WordList longTailWords;
    BatchImportOutcome outcome =
        batchImport({mainFile, kCarriageReturn}, {tailFile, ","}, mainWords, longTailWords);
    EXPECT_EQ(itemsOf(mainWords), (std::vector<std::string>{"red", "blue"}));
    EXPECT_EQ(itemsOf(longTailWords), (std::vector<std::string>{"car", "bike"}));
    // The tail file's repeated car is skipped and not counted as left out, so it reports 2 added.
    EXPECT_EQ(told(outcome.mainWords), Told(2, 0, 0));
    EXPECT_EQ(told(outcome.longTailWords), Told(2, 0, 0));
    // both() adds up the counts of the two imports.
    EXPECT_EQ(told(outcome.both()), Told(4, 0, 0));

    // Imported again: nothing new.
    outcome = batchImport({mainFile, kCarriageReturn}, {tailFile, ","}, mainWords, longTailWords);
    EXPECT_EQ(mainWords.count(), 2);
    EXPECT_EQ(told(outcome.both()), Told(0, 0, 0));
}

TEST(BatchImport, CountsTheWordsLeftOutAndNamesTheFirstCharacter) {
    const ScratchFolder folder;
    const auto mainFile = folder.write("main.txt", "北京\n北京🙂\n");
    const auto tailFile = folder.write("tail.txt", "\xEF\xBB\xBF😀x\r\ny\r\n€\r\n");
    WordList mainWords;
    WordList longTailWords;
    const BatchImportOutcome outcome = batchImport(
        {mainFile, kCarriageReturn}, {tailFile, kCarriageReturn}, mainWords, longTailWords);
    EXPECT_EQ(itemsOf(mainWords), std::vector<std::string>{"\xB1\xB1\xBE\xA9"});
    EXPECT_EQ(itemsOf(longTailWords), std::vector<std::string>{"y"});
    // 北京🙂 is left out of the main file; in the tail file, 😀x and € are.
    EXPECT_EQ(told(outcome.mainWords), Told(1, 1, U'🙂'));
    EXPECT_EQ(told(outcome.longTailWords), Told(1, 2, U'😀'));
    // When both files refuse a character, both() reports the main file's character.
    EXPECT_EQ(told(outcome.both()), Told(2, 3, U'🙂'));

    // Only the long-tail file: its first character is named.
    WordList more;
    // An empty main path adds nothing, so both() takes the tail's figures; that is why one list
    // can serve as both targets here.
    EXPECT_EQ(told(batchImport({"", ""}, {tailFile, kCarriageReturn}, more, more).both()),
              Told(1, 2, U'😀'));
}

TEST(BatchImport, AMissingMainFileDoesNotStopTheLongTail) {
    const ScratchFolder folder;
    const auto tailFile = folder.write("tail.txt", "x\r\ny\r\n");
    WordList mainWords;
    WordList longTailWords;
    const BatchImportOutcome outcome =
        batchImport({folder / "missing.txt", kCarriageReturn}, {tailFile, kCarriageReturn},
                    mainWords, longTailWords);
    EXPECT_EQ(mainWords.count(), 0);
    EXPECT_EQ(itemsOf(longTailWords), (std::vector<std::string>{"x", "y"}));
    // A missing main file gives an all-zero outcome and does not stop the tail import.
    EXPECT_EQ(told(outcome.mainWords), Told(0, 0, 0));
    EXPECT_EQ(told(outcome.longTailWords), Told(2, 0, 0));
}

TEST(BatchImport, TheSameFileFillsBothListsEachOnItsOwn) {
    const ScratchFolder folder;
    const auto file = folder.write("words.txt", "a\r\nb\r\n");
    WordList mainWords;
    WordList longTailWords;
    longTailWords.append("b");
    batchImport({file, kCarriageReturn}, {file, kCarriageReturn}, mainWords, longTailWords);
    EXPECT_EQ(itemsOf(mainWords), (std::vector<std::string>{"a", "b"}));
    // Each list applies its own skip rule: b was already in the long-tail list, so only a is
    // appended there.
    EXPECT_EQ(itemsOf(longTailWords), (std::vector<std::string>{"b", "a"}));
}

// Each dropped file as a source with "回车符", the Unicode ones decoded; what gives nothing is
// passed over; what they did told as one import.
TEST(ImportDroppedFiles, EachFileInTurnToldAsOne) {
    const ScratchFolder folder;
    const std::vector<std::filesystem::path> files = {
        folder.write("gbk.txt", "a\r\n\xB1\xB1\xBE\xA9\r\n"),
        folder / "missing.txt",
        folder.path(),
        folder.write("utf8.txt", "北京\nb\n😀x\n"),
        folder.write("commas.txt", "c,d"),
    };
    WordList list;
    list.append("b");
    // Traced: gbk.txt adds a and 北京. The missing file and the folder give nothing. In utf8.txt, 北京
    // and b are repeats and 😀x is left out. commas.txt stays one item c,d, since the separator is
    // the 回车符 choice. That makes 3 added and 1 left out.
    EXPECT_EQ(told(importDroppedFiles(files, list)), Told(3, 1, U'😀'));
    EXPECT_EQ(itemsOf(list), (std::vector<std::string>{"b", "a", "\xB1\xB1\xBE\xA9", "c,d"}));

    WordList empty;
    // A drop that gives nothing at all reports zero for every figure.
    EXPECT_EQ(
        told(importDroppedFiles(std::vector<std::filesystem::path>{folder / "missing.txt"}, empty)),
        Told(0, 0, 0));
    EXPECT_EQ(empty.count(), 0);
}

}  // namespace
}  // namespace quillmora
