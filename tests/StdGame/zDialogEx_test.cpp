// The game's dialog base over a template with one item of every kind: records made once per
// id, the class check of the typed getters, the accessors, and the ways a dialog ends.
#include <climits>

#include "DialogFixture.h"
#include "zButton.h"
#include "zComboBox.h"
#include "zControl.h"
#include "zControlRecord.h"
#include "zEdit.h"
#include "zError.h"
#include "zGroupBox.h"
#include "zListBox.h"
#include "zNumEdit.h"
#include "zStatic.h"

namespace {

using namespace gametest;

using DialogEx = DialogTest;

// Runs f and answers the zError it threw (message, value); fails when it threw none.
template <class F>
std::pair<std::string, long> failureOf(F f) {
    try {
        f();
    } catch (const zError& e) {
        // The message is copied into the std::string of the pair here, while the exception object
        // still exists.
        return {e.getMessage().c_str(), e.getValue()};
    }
    // ADD_FAILURE does not stop the test, so an empty message and 0 go back and the caller's
    // comparison runs as well.
    ADD_FAILURE() << "no zError";
    return {};
}

// Follows one id from no record to a lasting one: control makes the record and wrapper on first
// use, and later calls hand back the same pointers whatever type code they pass.
TEST_F(DialogEx, AnIdGetsOneRecordAndKeepsItsFirstWrapper) {
    SampleDialog* d = open();
    // findControl only looks up and makes nothing, so this must come before the first call of
    // control.
    EXPECT_EQ(d->findControl(idEdit), nullptr) << "records are made on first use";
    zControl* first = d->control(idEdit, zDialogEx::TYPE_EDIT);
    ASSERT_NE(first, nullptr);
    zControlRecord* record = d->findControl(idEdit);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->type, zDialogEx::TYPE_EDIT);
    EXPECT_EQ(record->control, first);
    EXPECT_EQ(record->userData, 0);
    EXPECT_EQ(d->control(idEdit, zDialogEx::TYPE_BUTTON), first) << "a later code is ignored";
    EXPECT_EQ(d->edit(idEdit, false), first);
    EXPECT_EQ(d->findControl(idEdit), record);
    // The way back from the platform handle must lead to the same wrapper as the way through the
    // dialog's record.
    EXPECT_EQ(zControl::findCWindow(reinterpret_cast<SYSTEM_INFO_STRUCT*>(d->item(idEdit))), first);

    // addControl appends whatever is there; the first record still answers.
    EXPECT_THROW(d->addControl(idEdit, zDialogEx::TYPE_EDIT), zError) << "already wrapped";
    EXPECT_EQ(d->findControl(idEdit), record);
    // Codes 0 and 8 are both refused, and the lookup after them shows that a refused code leaves
    // no record behind.
    EXPECT_EQ(failureOf([&] { d->addControl(idLabel, 0); }),
              (std::pair<std::string, long>{"Unknown control type", 0}));
    EXPECT_EQ(failureOf([&] { d->addControl(idLabel, 8); }).first, "Unknown control type");
    EXPECT_EQ(d->findControl(idLabel), nullptr);
}

// Once an id has a wrapper, a getter for an unrelated class throws a zError whose value is the id.
// A getter for a base class of the wrapper succeeds and returns the same object.
TEST_F(DialogEx, TypedGettersRefuseAWrapperOfAnotherClass) {
    SampleDialog* d = open();
    // These items are wrapped up front so that each refusal below meets an existing record. The
    // list box is left out on purpose: it serves the case at the end where no record exists yet.
    d->edit(idEdit, false);
    d->staticControl(idLabel);
    d->groupBox(idGroup);
    zNumEdit* spin = d->numEdit(idSpin);
    struct Case {
        const char* name;
        std::function<void()> call;
        long value;
    };
    const Case refused[] = {
        {"spin edit of a plain edit", [&] { d->numEdit(idEdit); }, idEdit},
        {"button of a static", [&] { d->button(idLabel); }, idLabel},
        {"list box of an edit", [&] { d->listBox(idEdit); }, idEdit},
        {"combo box of a group box", [&] { d->comboBox(idGroup); }, idGroup},
        {"group box of a static", [&] { d->groupBox(idLabel); }, idLabel},
        {"static of a spin edit", [&] { d->staticControl(idSpin); }, idSpin},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        // Only the value is compared, so the wording of the message is left open here.
        EXPECT_EQ(failureOf(c.call).second, c.value);
    }
    EXPECT_EQ(d->edit(idSpin, false), spin) << "a spin edit is an edit";
    // The record was made as a group box above, so both getters find the same wrapper whichever of
    // them runs first.
    EXPECT_EQ(d->button(idGroup), d->groupBox(idGroup)) << "a group box is a button";
    // Passing true as the second argument is refused even though the edit already has its wrapper.
    EXPECT_EQ(failureOf([&] { d->edit(idEdit, true); }),
              (std::pair<std::string, long>{"Not implemented", idEdit}));
    // An item of the wrong class for the code fails in the wrapper; no record is left.
    EXPECT_THROW(d->button(idList), zError);
    // The failed attempt as a button must not occupy the id, or the listBox call that follows
    // would find a wrong record instead of making its own.
    EXPECT_EQ(d->findControl(idList), nullptr);
    EXPECT_NE(d->listBox(idList), nullptr);
}

// Each case changes an item in act and looks at the outcome in check. All cases share one dialog
// and run in the order listed, so a later one starts from what the earlier ones left: the check
// goes on and then off, the push button is disabled and then enabled.
TEST_F(DialogEx, AccessorsReachTheirItems) {
    SampleDialog* d = open();
    auto textOf = [&](int id) { return plat::windowText(d->item(id)); };
    struct Case {
        const char* name;
        std::function<void()> act;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"edit text", [&] { d->setEditText(idEdit, zString("seven")); },
         [&] {
             EXPECT_EQ(textOf(idEdit), "seven");
             // Both forms of the getter are tried, the one that returns the string and the one
             // that fills an argument.
             EXPECT_EQ(d->getEditText(idEdit), zString("seven"));
             zString out;
             d->getEditText(idEdit, out);
             EXPECT_EQ(out, zString("seven"));
         }},
        {"setInt formats with %i", [&] { d->setInt(idEdit, -12); },
         [&] {
             EXPECT_EQ(textOf(idEdit), "-12");
             // The number makes the full trip: -12 is written as the text "-12" and parsed back to
             // -12.
             EXPECT_EQ(d->getInt(idEdit), -12);
         }},
        {"static text", [&] { d->setStaticText(idLabel, zString("Bankroll")); },
         [&] { EXPECT_EQ(textOf(idLabel), "Bankroll"); }},
        {"button text and number", [&] { d->setButtonInt(idPush, 250); },
         [&] { EXPECT_EQ(textOf(idPush), "250"); }},
        {"button text", [&] { d->setButtonText(idPush, zString("&Spin")); },
         [&] { EXPECT_EQ(textOf(idPush), "&Spin"); }},
        {"group box text", [&] { d->setGroupBoxText(idGroup, zString("Sounds")); },
         [&] {
             EXPECT_EQ(textOf(idGroup), "Sounds");
             zString out;
             d->getGroupBoxText(idGroup, out);
             EXPECT_EQ(out, zString("Sounds"));
             EXPECT_EQ(d->getGroupBoxText(idGroup), zString("Sounds"));
         }},
        {"check on", [&] { d->setCheck(idThree, true); },
         [&] {
             // Asks the platform button itself, so a wrapper that merely remembered the value
             // would not pass.
             EXPECT_EQ(plat::sendMessage(d->item(idThree), plat::ButtonMsg::GetCheck, 0, 0), 1);
             EXPECT_TRUE(d->getCheck(idThree));
         }},
        {"check off", [&] { d->setCheck(idThree, false); },
         [&] { EXPECT_FALSE(d->getCheck(idThree)); }},
        {"combo text", [&] { plat::setWindowText(d->item(idCombo), "typed"); },
         [&] {
             // The text was put in through the platform rather than the wrapper, so the getter has
             // to read the live control.
             EXPECT_EQ(d->getComboText(idCombo), zString("typed"));
             zString out;
             d->getComboText(idCombo, out);
             EXPECT_EQ(out, zString("typed"));
         }},
        {"disable", [&] { d->enableButton(idPush, false); },
         [&] {
             EXPECT_FALSE(plat::isWindowEnabled(d->item(idPush)));
             EXPECT_FALSE(d->isEnabled(idPush, zDialogEx::TYPE_BUTTON));
         }},
        {"enable", [&] { d->enableControl(idPush, zDialogEx::TYPE_BUTTON, true); },
         [&] { EXPECT_TRUE(d->isEnabled(idPush, zDialogEx::TYPE_BUTTON)); }},
        {"user data makes the record", [&] { d->setUserData(idList, zDialogEx::TYPE_LISTBOX, 77); },
         [&] {
             ASSERT_NE(d->findControl(idList), nullptr);
             EXPECT_EQ(d->findControl(idList)->type, zDialogEx::TYPE_LISTBOX);
             // The type code given here does not fit the list box. It is ignored because the
             // record exists already, and the stored 77 comes back.
             EXPECT_EQ(d->getUserData(idList, zDialogEx::TYPE_EDIT), 77);
         }},
        {"reading user data makes the record too", [] {},
         [&] {
             EXPECT_EQ(d->getUserData(idCombo, zDialogEx::TYPE_COMBOBOX), 0);
             ASSERT_NE(d->findControl(idCombo), nullptr);
             EXPECT_NE(dynamic_cast<zComboBox*>(d->findControl(idCombo)->control), nullptr);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        c.check();
    }
    // A check box in its third state has no yes or no.
    d->button(idThree)->setCheck(zButton::INDETERMINATE);
    // The item has the AutoThreeState style, so it can hold this state. The error carries 0 here,
    // not the item's id as the typed getters' errors do.
    EXPECT_EQ(failureOf([&] { d->getCheck(idThree); }),
              (std::pair<std::string, long>{"This function does not support 3-state buttons!", 0}));
}

// Runs each text through the three forms of getInt. Leading space is skipped and reading stops at
// the first character that is not part of the number, so " 42abc" gives 42; text with no number
// gives 0. Values beyond int are held at its ends, and the 23-digit case checks this for a number
// that would not fit 64 bits either.
TEST_F(DialogEx, GetIntReadsTheLeadingNumberWithinThirtyTwoBits) {
    SampleDialog* d = open();
    struct Case {
        const char* text;
        int value;
    };
    const Case cases[] = {
        {" 42abc", 42},
        {"", 0},
        {"-7", -7},
        {"abc", 0},
        {"+15", 15},
        {"2147483647", INT_MAX},
        {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN},
        {"-2147483648", INT_MIN},
        {"12345678901234567890123", INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        d->setEditText(idEdit, zString(c.text));
        EXPECT_EQ(d->getInt(idEdit), c.value);
        // Starts at 1, a value that no case expects, so a form that left its argument untouched
        // would be caught. The same goes for `out` below.
        long stored = 1;
        EXPECT_EQ(d->getInt(idEdit, stored), c.value);
        EXPECT_EQ(stored, c.value);
        int out = 1;
        d->getInt(idEdit, out);
        EXPECT_EQ(out, c.value);
    }
}

// Selection and text are separate things here: getSelectedText follows the selected entry, while
// getComboText reads the combo's field.
TEST_F(DialogEx, SelectedTextAndComboSelectionByExactText) {
    SampleDialog* d = open();
    zListBox* list = d->listBox(idList);
    list->add(zString("Cherry"));
    list->add(zString("Bell"));
    // With entries but no selection the answer is an empty string, not an error.
    EXPECT_EQ(d->getSelectedText(idList, zDialogEx::TYPE_LISTBOX), zString(""));
    list->select(1);
    // Index 1 is "Bell", the second one added, so the entries stay in the order they were added
    // and are not sorted.
    EXPECT_EQ(d->getSelectedText(idList, zDialogEx::TYPE_LISTBOX), zString("Bell"));
    // The error's value is the rejected type code 3; the item's id would be 15.
    EXPECT_EQ(failureOf([&] { d->getSelectedText(idList, 3); }),
              (std::pair<std::string, long>{"Unknown control type", 3}));

    zComboBox* combo = d->comboBox(idCombo);
    // The combo has no entries yet, so nothing can match: the selection stays at -1 and the text
    // goes into the field alone.
    d->selectComboString(idCombo, zString("Fred"));
    EXPECT_EQ(combo->getSelected(), -1);
    EXPECT_EQ(d->getComboText(idCombo), zString("Fred")) << "an empty combo takes the text";
    combo->add(zString("Alice"));
    combo->add(zString("Albert"));
    // The two additions select nothing, so the answer is empty even though "Fred" was put into the
    // field before.
    EXPECT_EQ(d->getSelectedText(idCombo, zDialogEx::TYPE_COMBOBOX), zString(""));
    d->selectComboString(idCombo, zString("Albert"));
    EXPECT_EQ(combo->getSelected(), 1);
    EXPECT_EQ(d->getSelectedText(idCombo, zDialogEx::TYPE_COMBOBOX), zString("Albert"));
    // "Al" begins both entries but equals neither. The field takes the new text while the
    // selection stays on "Albert", so the two can disagree.
    d->selectComboString(idCombo, zString("Al"));
    EXPECT_EQ(combo->getSelected(), 1) << "a prefix selects nothing";
    EXPECT_EQ(d->getComboText(idCombo), zString("Al"));
}

TEST_F(DialogEx, DefaultSpinEditSpansThirtyTwoBits) {
    SampleDialog* d = open();
    // No range is set, so the limits and the value are the ones a new spin edit starts with. The
    // template gives this item an empty text, hence the "0" checked last was written by the
    // wrapper.
    zNumEdit* spin = d->numEdit(idSpin);
    EXPECT_EQ(spin->getMinimum(), INT_MIN);
    EXPECT_EQ(spin->getMaximum(), INT_MAX);
    EXPECT_EQ(spin->getValue(), 0);
    EXPECT_EQ(plat::windowText(d->item(idSpin)), "0");
}

// Modal runs. An Escape character reaching the dialog window itself ends it when no qualifier is
// on; with Caps Lock on it is not the base's to handle. Escape in an item is the dialog manager's
// Cancel, and the close box goes through onClose; each ends with 0.
TEST_F(DialogEx, CancelEscapeAndCloseEndWithZero) {
    struct Case {
        const char* name;
        bool capsLock;
        bool escapeToDialog; // the character to the dialog, else a real key to the focused item
        bool postClose;
        std::vector<std::pair<int, bool>> escapes;
        bool firstClose; // onClose's flag the first time
    };
    // Caps Lock with Escape on the dialog also posts a close, because that Escape is left
    // unhandled and the modal run would otherwise not end. Escape in an item expects no entry in
    // escapes, as the character never reaches the dialog's own onChar, and it is the only way here
    // whose first onClose carries true.
    const Case cases[] = {
        {"Escape on the dialog", false, true, false, {{0, true}}, false},
        {"Escape on the dialog with Caps Lock on",
         true,
         true,
         true,
         {{zWindow::QUAL_CAPSLOCK, false}},
         false},
        {"Escape in an item is Cancel", false, false, false, {}, true},
        {"Escape in an item with Caps Lock on", true, false, false, {}, true},
        {"the close box", false, false, true, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Caps Lock is switched on before the dialog exists; key pumps the queue, so the state is
        // in force by the time the modal run starts.
        if (c.capsLock)
            key(plat::Key::Capital);
        SampleDialog d(owner, true);
        d.init = [&](SampleDialog& self) {
            // Makes a record during the run, so that the lookup after go has something that must
            // have disappeared.
            self.control(idEdit, zDialogEx::TYPE_EDIT);
            plat::Window w = reinterpret_cast<plat::Window>(self.getPeer());
            // Posted from init because the window handle exists only from here on; the messages
            // wait in the queue for the modal loop.
            if (c.escapeToDialog)
                plat::postMessage(w, plat::Msg::Char, 27, 1);
            if (c.postClose)
                plat::postMessage(w, plat::Msg::SysCommand, plat::SysCmd::Close, 0);
        };
        // The key events go in before go is called, since go does not return until the dialog has
        // ended; the modal loop finds them waiting.
        if (!c.escapeToDialog && !c.postClose) {
            backend.injectKey(nullptr, plat::Key::Escape, true);
            backend.injectKey(nullptr, plat::Key::Escape, false);
        }
        EXPECT_EQ(d.go(sampleTemplate, false), 0);
        EXPECT_EQ(d.escapes, c.escapes);
        // An assertion that leaves the test, because front on an empty vector would be undefined.
        ASSERT_FALSE(d.closes.empty());
        EXPECT_EQ(d.closes.front(), c.firstClose);
        EXPECT_EQ(d.findControl(idEdit), nullptr) << "records go with the window";
        // Empties the queue, so that nothing left over from this dialog reaches the next case.
        pump();
        // A second press toggles Caps Lock off again; the next case would otherwise start with it
        // on.
        if (c.capsLock)
            key(plat::Key::Capital);
    }
}

// Every kind of wrapper, then the window goes: the shell deletes each wrapper once (a second
// delete or a leak is the sanitizer's to report), and the records and list are freed.
TEST_F(DialogEx, WrappersGoWithTheirControlsAndRecordsWithTheWindow) {
    SampleDialog d(owner, true);
    // The handles are collected during the run, as item looks them up through the dialog's window,
    // which is gone once go returns.
    std::vector<SYSTEM_INFO_STRUCT*> handles;
    d.init = [&](SampleDialog& self) {
        self.edit(idEdit, false);
        self.staticControl(idLabel);
        self.button(idPush);
        self.comboBox(idCombo);
        self.listBox(idList);
        self.numEdit(idSpin);
        self.groupBox(idGroup);
        for (int id : {idEdit, idLabel, idPush, idCombo, idList, idSpin, idGroup})
            handles.push_back(reinterpret_cast<SYSTEM_INFO_STRUCT*>(self.item(id)));
        // Ends the dialog from inside its own initialisation. The 5 differs from the 0 that
        // cancelling gives, so the result of go can be traced to this call.
        self.destroy(5);
    };
    EXPECT_EQ(d.go(sampleTemplate, false), 5);
    // Shows that init ran to its end; with no handles collected, the loop below would pass without
    // checking anything.
    ASSERT_EQ(handles.size(), 7u);
    // The windows no longer exist, so the old handles serve only as lookup keys, and none may
    // still lead to a wrapper.
    for (SYSTEM_INFO_STRUCT* h : handles)
        EXPECT_EQ(zControl::findCWindow(h), nullptr);
    EXPECT_EQ(d.findControl(idEdit), nullptr);
    pump();
}

} // namespace
