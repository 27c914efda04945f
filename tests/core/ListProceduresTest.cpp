/*
 * Tests the hand-driven list procedures: adding a typed word, deleting the selected item and
 * clearing the list, each of which asks the user through a callback and returns an outcome.
 * FakeUser plays the user from scripted queues of typed words and OK or Cancel answers, and counts
 * every question, so the tests can check both the outcome and whether the user was asked at all.
 */
#include "core/ListProcedures.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace quillmora {
namespace {

std::vector<std::string> itemsOf(const WordList& list) {
    std::vector<std::string> items;
    for (WordList::Position p = 0; p < list.count(); ++p) {
        items.push_back(list.itemAt(p));
    }
    return items;
}

// The user's answers, scripted, and how often the procedures asked.
struct FakeUser {
    // A typed word, or nullopt for Cancel, taken from the front on each question.
    std::deque<std::optional<Text>> words;
    // Scripted answers to confirmations, taken from the front; true means OK.
    std::deque<bool> confirmations;
    // Counts every question, typed word or confirmation, so a test can show that a road asked
    // nothing.
    int asked = 0;

    // Queues the answer first, so the prompt called by addWordByHand finds it at the front.
    AddOutcome add(WordList& list, std::optional<Text> typed) {
        words.push_back(std::move(typed));
        return addWordByHand(list, [this] {
            ++asked;
            auto word = words.front();
            words.pop_front();
            return word;
        });
    }
    // OK unless a Cancel is scripted.
    [[nodiscard]] bool confirm() {
        ++asked;
        if (confirmations.empty()) {
            // With nothing scripted the answer is OK, so tests script only the Cancels.
            return true;
        }
        const bool ok = confirmations.front();
        confirmations.pop_front();
        return ok;
    }
    DeleteOutcome deleteItem(WordList& list) {
        return deleteSelectedItem(list, [this] { return confirm(); });
    }
    ClearOutcome clear(WordList& list) {
        return clearList(list, [this] { return confirm(); });
    }
};

TEST(AddWordByHand, AddsExactTextsAndRefusesDuplicates) {
    FakeUser user;
    WordList list;
    EXPECT_EQ(user.add(list, "abc"), AddOutcome::Added);
    EXPECT_EQ(user.asked, 1);
    EXPECT_EQ(user.add(list, "abc"), AddOutcome::Duplicate);
    EXPECT_EQ(list.count(), 1);
    // Words are compared as exact texts: case and spaces make them distinct, and "   " is not
    // treated as empty.
    for (const char* other : {"ABC", " abc", "abc ", "   "}) {
        EXPECT_EQ(user.add(list, other), AddOutcome::Added) << other;
    }
    EXPECT_EQ(itemsOf(list), (std::vector<std::string>{"abc", "ABC", " abc", "abc ", "   "}));
}

TEST(AddWordByHand, CancelAndEmptyEntryChangeNothing) {
    FakeUser user;
    WordList list;
    list.append("a");
    list.select(0);
    // Cancel and an empty entry both leave the items and the selection untouched.
    EXPECT_EQ(user.add(list, std::nullopt), AddOutcome::Cancelled);
    EXPECT_EQ(user.add(list, Text()), AddOutcome::Empty);
    EXPECT_EQ(itemsOf(list), std::vector<std::string>{"a"});
    EXPECT_EQ(list.selection(), 0);
}

TEST(DeleteSelectedItem, Roads) {
    FakeUser user;
    WordList list;
    EXPECT_EQ(user.deleteItem(list), DeleteOutcome::ListEmpty);  // nothing at all
    EXPECT_EQ(user.asked, 0);

    list.append("a");
    list.append("b");
    EXPECT_EQ(user.deleteItem(list), DeleteOutcome::NothingSelected);
    // Without a selection the procedure returns before asking for confirmation.
    EXPECT_EQ(user.asked, 0);  // no question without a selection

    list.select(1);
    user.confirmations.push_back(false);
    EXPECT_EQ(user.deleteItem(list), DeleteOutcome::Kept);
    EXPECT_EQ(user.asked, 1);
    EXPECT_EQ(list.count(), 2);
    // A Cancel keeps both the item and its selection.
    EXPECT_EQ(list.selection(), 1);

    EXPECT_EQ(user.deleteItem(list), DeleteOutcome::Deleted);  // OK
    EXPECT_EQ(itemsOf(list), std::vector<std::string>{"a"});
    // After a delete nothing is selected, so the next delete needs a new selection.
    EXPECT_EQ(list.selection(), WordList::kNoSelection);

    // Nothing selected since the delete.
    EXPECT_EQ(user.deleteItem(list), DeleteOutcome::NothingSelected);

    list.select(0);
    EXPECT_EQ(user.deleteItem(list), DeleteOutcome::Deleted);
    EXPECT_EQ(list.count(), 0);
    // Snapshots the question count to show that an empty list is reported without asking.
    const int asked = user.asked;
    EXPECT_EQ(user.deleteItem(list), DeleteOutcome::ListEmpty);
    EXPECT_EQ(user.asked, asked);
}

TEST(ClearList, Roads) {
    FakeUser user;
    WordList list;
    EXPECT_EQ(user.clear(list), ClearOutcome::ListEmpty);
    EXPECT_EQ(user.asked, 0);

    list.append("a");
    list.select(0);
    user.confirmations.push_back(false);
    // Clearing needs no selection, but it still asks first, and a Cancel keeps the list.
    EXPECT_EQ(user.clear(list), ClearOutcome::Kept);
    EXPECT_EQ(user.asked, 1);
    EXPECT_EQ(list.count(), 1);

    EXPECT_EQ(user.clear(list), ClearOutcome::Cleared);
    EXPECT_EQ(list.count(), 0);
    // Clearing also drops the selection.
    EXPECT_EQ(list.selection(), WordList::kNoSelection);
}

}  // namespace
}  // namespace quillmora
