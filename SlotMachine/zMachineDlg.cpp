/*
 * Lets the player choose a machine, stake, buy-in and bankroll, and ends with the machine's id or
 * -1. onInitDialog() fills the controls and notes their starting values; until it sets m_ready,
 * notices from the money fields are ignored. Stake and bankroll together limit the buy-in through
 * updateBuyinRange(). The bankroll is just text in its field until onOK() checks the choices,
 * books the difference and stores the settings. Hot marks, in contrast, are stored as soon as they
 * change.
 */
#include "zMachineDlg.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <limits>

#include "GameHelp.h"
#include "GameMessageBox.h"
#include "GameProfile.h"
#include "MachineDlgTemplate.h"
#include "MachineListRows.h"
#include "MainWindowServices.h"
#include "OpenMachineDlg.h"
#include "PlayerHost.h"
#include "PlayerSettings.h"
#include "ResetPlayerStats.h"
#include "zButton.h"
#include "zComboBox.h"
#include "zEdit.h"
#include "zMachineListBox.h"
#include "zMsgBox.h"
#include "zNumEdit.h"
#include "zSlotMachine.h"

namespace {

using namespace machinedlg;

const char* const kHotListKey = "zMachineDlg.hotlist";
const char* const kInHotListKey = "zMachineDlg.INHOTLIST";
const char* const kLastBuyinKey = "zMachineDlg.LastBuyin";
const char* const kStakeKey = "zMachine.STAKES_COMBO";
constexpr int kHelpKey = 4097; // F1
constexpr int kHelpCommand = 4026;
constexpr int kDefaultBuyin = 100;

bool isBlank(char c) {
    // The cast is needed because isspace() is undefined for negative values, which a plain char
    // above 127 can be.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Where the amount of a bankroll text starts: past leading blanks, a "$" and the blanks after
// it, and a "-" (negative set).
int amountStart(const zString& text, bool& negative) {
    // " $ -12" gives 4 with negative set. "-$12" gives 1, where the caller finds "$" instead of a
    // digit.
    int i = 0;
    const int n = text.length();
    while (i < n && isBlank(text[i]))
        ++i;
    if (i < n && text[i] == '$') {
        ++i;
        while (i < n && isBlank(text[i]))
            ++i;
    }
    negative = i < n && text[i] == '-';
    if (negative)
        ++i;
    return i;
}

long settingOr(const char* key, long fallback) {
    long v = fallback;
    getPlayerLong(key, v);
    return v;
}

// Whether a stored buy-in must be written again: it is missing or no buy-in.
bool lastBuyinUnusable() {
    long v = 0;
    return !getPlayerLong(kLastBuyinKey, v) || v < 1;
}

} // namespace

zMachineDlg::zMachineDlg(zWindow* parent, MainWindowServices& mainWindow)
    : zDialogEx(parent, true), m_main(mainWindow) {
    setOpenMachineDlg(this);
}

zMachineDlg::~zMachineDlg() {
    forgetOpenDialog();
}

// Clears the shared pointer just when it still names this dialog, so repeated calls do no harm and
// a dialog opened since is not forgotten. It runs before each destroy() here and again from
// onDestroy() and the destructor.
void zMachineDlg::forgetOpenDialog() {
    if (openMachineDlg() == this)
        setOpenMachineDlg(nullptr);
}

// ---- Money ----

std::optional<std::int64_t> zMachineDlg::parseMoney(const zString& text) {
    // The whole text must be an amount: "$ 12.5" gives 1250, "12." gives 1200 and "$-3" gives
    // -300, while "1,000", "12.345" or a trailing blank gives no value.
    bool negative = false;
    int i = amountStart(text, negative);
    const int n = text.length();
    if (i >= n || !isDigit(text[i]))
        return std::nullopt;
    // Whole dollars: more digits than any bankroll has are no amount rather than a wrap.
    std::int64_t dollars = 0;
    int digits = 0;
    for (; i < n && isDigit(text[i]); ++i) {
        // Fifteen digits leave room for the step to cents: the result stays under 10^17, and 64
        // bits hold about 9.2 * 10^18.
        if (++digits > 15)
            return std::nullopt;
        dollars = dollars * 10 + (text[i] - '0');
    }
    std::int64_t cents = 0;
    if (i < n && text[i] == '.') {
        ++i;
        int decimals = 0;
        for (; i < n && isDigit(text[i]); ++i) {
            if (++decimals > 2)
                return std::nullopt;
            cents = cents * 10 + (text[i] - '0');
        }
        // A single decimal means tenths: the 5 of "12.5" is 50 cents.
        if (decimals == 1)
            cents *= 10;
    }
    if (i != n)
        return std::nullopt;
    const std::int64_t amount = dollars * 100 + cents;
    return negative ? -amount : amount;
}

// 1250 gives "$ 12.50" and -1250 gives "$-12.50". Either way the digits start at index 2, where
// filterBankrollText() starts its selection, and parseMoney() reads both forms back.
zString zMachineDlg::moneyText(std::int64_t cents) {
    const bool negative = cents < 0;
    const std::int64_t a = negative ? -cents : cents;
    char text[40];
    std::snprintf(text, sizeof text, negative ? "$-%lld.%02lld" : "$ %lld.%02lld",
                  static_cast<long long>(a / 100), static_cast<long long>(a % 100));
    return zString(text);
}

// Rounds to the step of the band v lies in. Up, 12 gives 15, 51 gives 60, 101 gives 125 and 301
// gives 350; down, 49 gives 45, 99 gives 90, 299 gives 275 and 499 gives 450. A value already on
// its step stays, as 1 to 5 and 500 do going up.
int zMachineDlg::snapBuyin(int v, bool up) {
    auto down = [&](int step) { return v / step * step; };
    auto upTo = [&](int step) { return (v + step - 1) / step * step; };
    if (!up) {
        if (v >= 6 && v <= 50)
            return down(5);
        if (v >= 51 && v <= 100)
            return down(10);
        if (v >= 101 && v <= 300)
            return down(25);
        return down(50);
    }
    if (v >= 301 && v <= 499)
        return upTo(50);
    if (v >= 101 && v <= 300)
        return upTo(25);
    if (v >= 51 && v <= 100)
        return upTo(10);
    if (v >= 6 && v <= 50)
        return upTo(5);
    return v;
}

// ---- The hot list ----

zString zMachineDlg::storedHotList() {
    zString hot;
    // A string of another length does not fit the list's rows and counts as none. Callers can
    // therefore index a non-empty result by any row.
    if (!getPlayerString(kHotListKey, hot) || hot.length() != kMachineListRows)
        return zString();
    return hot;
}

bool zMachineDlg::anyHot(const zString& hotList) {
    if (hotList.length() != kMachineListRows)
        return false;
    // A mark at a header's row does not count.
    for (int row = 0; row < kMachineListRows; ++row)
        if (machineListRow(row).isMachine() && hotList[row] == '1')
            return true;
    return false;
}

// ---- Initialisation and the list ----

bool zMachineDlg::onInitDialog() {
    setVisible(false);
    m_hotOnly = settingOr(kInHotListKey, 0) != 0;
    m_list = new zMachineListBox(this, kList);
    center(false);
    fillList(m_hotOnly);

    zComboBox* stakes = comboBox(kStakes);
    stakes->add(zString("Quarter"));
    stakes->add(zString("$1"));
    stakes->add(zString("$5"));
    long stake = settingOr(kStakeKey, 0);
    // A stored index outside the three entries falls back to the first.
    if (stake < 0 || stake > 2)
        stake = 0;
    stakes->select(static_cast<short>(stake));
    // Noted before the stake rule runs below. If the rule then forces another stake, onOK() sees a
    // change and does not treat the dialog as untouched.
    m_initialStake = static_cast<int>(stake);

    zNumEdit* buyin = numEdit(kBuyin);
    long coins = settingOr(kLastBuyinKey, kDefaultBuyin);
    zSlotMachine* machine = m_main.loadedMachine();
    // The coins in a loaded machine that is not busy take the place of the last buy-in.
    if (machine && !machine->busy)
        coins = machine->GetCredits();
    m_initialBuyin = static_cast<int>(coins);
    buyin->setValue(m_initialBuyin, false, true);
    buyin->setRange(1, kMaxBuyin);

    const PlayerInfo* player = m_main.playerHost().currentPlayer();
    m_startBankroll = player ? player->bankroll : 0;
    showBankroll(m_startBankroll);

    enableButton(kOk, false);
    enableButton(kAdd, false);
    enableButton(kDelete, false);
    enableButton(kShowHot, anyHot(storedHotList()));

    // fillList() selected its line while the stakes box was still empty, and the stored stake was
    // selected after that. Running the selection again applies the stake rule to the filled box.
    onCommand(kList, zListBox::SELCHANGE);
    // Set this late so that notices from filling the fields store no buy-in and filter no
    // bankroll. updateBuyinRange() returns at once without it, so it has to be called afterwards.
    m_ready = true;
    updateBuyinRange();
    m_initialRow = selectedRow();
    return true;
}

void zMachineDlg::fillList(bool hotOnly) {
    m_list->clear();
    const zString hot = storedHotList();
    // Without a stored list there are no marks to read, so the full list is shown whatever was
    // asked for.
    if (hot.empty())
        hotOnly = false;
    if (!hotOnly) {
        for (int row = 0; row < kMachineListRows; ++row) {
            const MachineListRow& r = machineListRow(row);
            if (r.isMachine()) {
                m_list->add(machineListLine(row, !hot.empty() && hot[row] == '1'));
                continue;
            }
            // An empty line parts each header from the group above; the first row has no group
            // above it.
            if (row != 0)
                m_list->add(zString());
            m_list->add(zString(r.title));
        }
    } else {
        // The header of the group written last. A header is added when the first marked machine of
        // its group turns up, so a group without marks leaves no header behind; -1 makes the first
        // machine write one.
        int header = -1;
        for (int row = 0; row < kMachineListRows; ++row) {
            const MachineListRow& r = machineListRow(row);
            if (!r.isMachine() || hot[row] != '1')
                continue;
            const int group = groupHeaderRow(r.title);
            if (group != header) {
                if (m_list->getCount() > 0)
                    m_list->add(zString());
                m_list->add(zString(machineListRow(group).title));
                header = group;
            }
            m_list->add(machineListLine(row, true));
        }
    }
    m_hotOnly = hotOnly;
    enableButton(kAdd, false);
    enableButton(kDelete, false);
    enableButton(kOk, false);
    setButtonText(kShowHot, zString(m_hotOnly ? "Show A&ll" : "Show Hot&list"));

    // The preselected machine's line, or the first machine's when no row has that id.
    const char* title = machineListRow(1).title;
    for (int row = 0; row < kMachineListRows; ++row)
        if (machineListRow(row).id == m_preselected) {
            title = machineListRow(row).title;
            break;
        }
    const int count = m_list->getCount();
    // Looked up by the title behind the line's prefix, since a machine's index differs between the
    // full and the hot list. When the hot list does not hold the machine, this selects nothing and
    // the buttons stay off.
    for (int i = 0; i < count; ++i)
        if (m_list->getText(static_cast<short>(i)).substr(kMachineLinePrefix) == title) {
            m_list->select(static_cast<short>(i));
            selectionChanged();
            break;
        }
}

// Gives -1 without a selection and also for a header or an empty line, so callers have one test
// for "no machine".
int zMachineDlg::selectedRow() {
    const int index = m_list->getSelected();
    if (index < 0)
        return -1;
    return rowOfListLine(m_list->getText(static_cast<short>(index)));
}

void zMachineDlg::selectionChanged() {
    const int index = m_list->getSelected();
    const int row = selectedRow();
    if (row >= 0) {
        // The line itself carries the hot mark as its first character, which saves a look into the
        // stored list.
        const bool hot = m_list->getText(static_cast<short>(index))[0] == '*';
        enableButton(kOk, true);
        enableButton(kAdd, !hot);
        enableButton(kDelete, hot);
        // Kept so that fillList() can find the machine again when the list switches between all
        // and hot.
        m_preselected = machineListRow(row).id;
        // The stake the rule forces is a stake change like the player's own: the coins the
        // bankroll buys change with it.
        applyStakeRule();
    } else {
        enableButton(kOk, false);
        enableButton(kAdd, false);
        enableButton(kDelete, false);
    }
    // In the hot list this button leads back to all machines, so it stays on there even with no
    // mark left.
    enableButton(kShowHot, m_hotOnly || anyHot(storedHotList()));
}

// Stores the changed marks at once, so they outlive Cancel. The first mark makes a string of zeros
// with one character per list row, headers included, so that the row number is the index.
zString zMachineDlg::markHot(int row, bool hot) {
    zString marks = storedHotList();
    if (marks.empty())
        marks = zString(kMachineListRows, '0');
    marks[row] = hot ? '1' : '0';
    setPlayerString(kHotListKey, marks);
    return marks;
}

void zMachineDlg::addToHotList() {
    const int index = m_list->getSelected();
    const int row = selectedRow();
    if (row < 0)
        return;
    markHot(row, true);
    // The mark is part of the line's text, so the line is replaced at its old index and selected
    // again.
    m_list->remove(static_cast<short>(index));
    m_list->add(machineListLine(row, true), static_cast<short>(index));
    m_list->select(static_cast<short>(index));
    enableButton(kAdd, false);
    enableButton(kDelete, true);
    enableButton(kShowHot, true);
    enableButton(kOk, true);
}

void zMachineDlg::deleteFromHotList() {
    const int index = m_list->getSelected();
    const int row = selectedRow();
    if (row < 0)
        return;
    const zString hot = markHot(row, false);
    const auto at = static_cast<short>(index);
    if (!m_hotOnly) {
        m_list->remove(at);
        m_list->add(machineListLine(row, false), at);
        m_list->select(at);
        enableButton(kAdd, true);
        enableButton(kOk, true);
        enableButton(kDelete, false);
        enableButton(kShowHot, anyHot(hot));
        return;
    }
    m_list->remove(at);
    // A header left with no machine goes, and with it the empty line that parted its group
    // from the next; the last group has no line after it.
    const bool headerAbove = index > 0 && rowOfListLine(m_list->getText(at - 1)) < 0;
    // After the removal, at is the index of the line that followed the machine.
    const bool lineBelow = index < m_list->getCount();
    const bool machineBelow = lineBelow && rowOfListLine(m_list->getText(at)) >= 0;
    // With a header at 3, its one machine at 4 and an empty line at 5, removing the machine moves
    // the empty line to 4. That line goes first and the header at 3 after it, so the first removal
    // does not shift the second index.
    if (headerAbove && !machineBelow) {
        if (lineBelow)
            m_list->remove(at);
        m_list->remove(static_cast<short>(at - 1));
    }
    if (m_list->getCount() > 0) {
        enableButton(kAdd, false);
        enableButton(kOk, false);
        enableButton(kDelete, false);
        enableButton(kShowHot, true);
    } else {
        // The last marked machine is gone, so the dialog goes back to the full list.
        fillList(false);
        enableButton(kDelete, false);
    }
}

// ---- Stakes and buy-in ----

int zMachineDlg::stakeIndex() {
    return comboBox(kStakes)->getSelected();
}

int zMachineDlg::coinValue() {
    switch (stakeIndex()) {
    case 1:
        return kStakeCents[1];
    case 2:
        return kStakeCents[2];
    // Also covers a box without a selection, so the index into kStakeCents stays in range.
    default:
        return kStakeCents[0];
    }
}

void zMachineDlg::applyStakeRule() {
    // The one-coin machine plays for $5 only.
    const int row = selectedRow();
    if (row >= 0 && machineListRow(row).id == 20 && stakeIndex() != 2) {
        comboBox(kStakes)->select(2);
        updateBuyinRange();
    }
}

void zMachineDlg::updateBuyinRange() {
    if (!m_ready)
        return;
    // Read from the field, not from the player's record, so an edited bankroll counts before it is
    // booked. $ 60.10 at a coin value of 25 cents buys 240 coins; a text that is no amount counts
    // as 0.
    const std::int64_t cents = parseMoney(getEditText(kBankroll)).value_or(0);
    const std::int64_t coins = cents / coinValue();
    zNumEdit* buyin = numEdit(kBuyin);
    if (coins <= 0) {
        // onOK() takes the disabled field as the sign that the bankroll buys no coin and offers a
        // top-up.
        buyin->setEnable(false);
        return;
    }
    buyin->setEnable(true);
    // The smaller number is taken in 64 bits before the cast, because the coins of a very large
    // bankroll would not fit an int.
    buyin->setRange(1, static_cast<int>(std::min<std::int64_t>(kMaxBuyin, coins)));
}

void zMachineDlg::buyinNotice(int code) {
    if (!m_ready)
        return;
    zNumEdit* buyin = numEdit(kBuyin);
    if (code == zNumEdit::STEP_UP || code == zNumEdit::STEP_DOWN)
        buyin->setValue(snapBuyin(buyin->getValue(), code == zNumEdit::STEP_UP), false, true);
    const int value = buyin->getValue();
    if (value != m_initialBuyin || lastBuyinUnusable())
        setPlayerLong(kLastBuyinKey, value);
}

// ---- The bankroll ----

void zMachineDlg::showBankroll(std::int64_t cents) {
    setEditText(kBankroll, moneyText(cents));
}

void zMachineDlg::filterBankrollText(bool update) {
    if (m_filtering)
        return;
    // Rewriting the field notifies again; that notice finds the filter running.
    m_filtering = true;
    // Clears the flag however the method ends; left set, it would turn off the filter for good.
    struct Guard {
        bool& running;
        ~Guard() { running = false; }
    } guard{m_filtering};

    // A player who came in with more than the usual limit may keep that amount.
    const std::int64_t limit = std::max(kBankrollLimitCents, m_startBankroll);
    zEdit* field = edit(kBankroll, false);
    const zString text = field->getText();
    const int length = text.length();
    int start = 0;
    int end = 0;
    field->getEditSelection(start, end);
    start = std::max(start, 0);
    end = std::min(end, length);
    // With nothing selected, start goes one before the caret: a caret at 5 gives 4 and 5. The
    // start + 1 used after a refusal then puts the caret back at 5.
    if (start >= end)
        start = end - 1;

    bool negative = false;
    int i = amountStart(text, negative);
    char limitText[48];
    std::snprintf(limitText, sizeof limitText, "$%s%lld.%02lld", negative ? "-" : " ",
                  static_cast<long long>(limit / 100), static_cast<long long>(limit % 100));

    // No amount at all: the limit is put in and selected from behind the "$" and the sign, so that
    // typing replaces it.
    if (i >= length || !isDigit(text[i])) {
        field->setText(zString(limitText));
        field->setEditSelection(2, field->getText().length());
    } else {
        bool refused = false;
        std::int64_t dollars = 0;
        for (; i < length && isDigit(text[i]); ++i) {
            const std::int64_t next = dollars * 10 + (text[i] - '0');
            // Tested before the digit is taken, which also keeps a long row of digits from
            // overflowing. With a limit of 100000 cents, 1000 passes and 10000 is refused.
            if (next * 100 > limit) {
                refused = true;
                break;
            }
            dollars = next;
        }
        if (!refused && i < length) {
            if (text[i] != '.') {
                refused = true;
            } else {
                int decimals = 0;
                // A third decimal or a character that is no digit is refused. A point with nothing
                // after it passes, as it must while the player is still typing.
                for (++i; i < length && !refused; ++i)
                    refused = !isDigit(text[i]) || ++decimals > 2;
            }
        }
        if (refused) {
            field->setText(zString(limitText));
            field->setEditSelection(start + 1, end);
        }
    }
    if (update)
        updateBuyinRange();
}

// ---- Commands ----

bool zMachineDlg::onChar(int qualifiers, int key) {
    if (key == kHelpKey && (qualifiers & (QUAL_SHIFT | QUAL_CTRL | QUAL_ALT)) == 0) {
        onCommand(kHelp, 0);
        return true;
    }
    return zDialogEx::onChar(qualifiers, key);
}

void zMachineDlg::onDestroy() {
    forgetOpenDialog();
    zDialogEx::onDestroy();
}

bool zMachineDlg::onCommand(int id, int code) {
    switch (id) {
    case kList:
        // A double click counts as OK on a machine's line, not on a header or an empty line.
        if (code == zListBox::SELCHANGE)
            selectionChanged();
        else if (code == zListBox::DBLCLK && selectedRow() >= 0)
            onOK();
        return true;
    case kAdd:
        addToHotList();
        return true;
    case kDelete:
        deleteFromHotList();
        return true;
    case kShowHot:
        fillList(!m_hotOnly);
        return true;
    case kStakes:
        if (code == zComboBox::SELCHANGE) {
            applyStakeRule();
            updateBuyinRange();
        }
        return true;
    case kBuyin:
        buyinNotice(code);
        return true;
    case kBankroll:
        if (!m_ready)
            return true;
        if (code == zEdit::UPDATE) {
            // While the player types, the buy-in range is left alone, so a half-typed amount does
            // not limit the buy-in. It is worked out when the field gains or loses the focus.
            filterBankrollText(false);
        } else if (code == zEdit::KILLFOCUS || code == zEdit::SETFOCUS) {
            filterBankrollText(true);
            filterBankrollText(false);
        }
        return true;
    case kReset:
        if (m_ready)
            resetStats();
        return true;
    case kOk:
        onOK();
        return true;
    // The standard cancel id, which a Windows dialog also gets for Escape.
    case 2:
        onCancel();
        return true;
    case kExit:
        onExit();
        return true;
    case kHelp:
    case kHelpCommand:
        openHelp();
        return true;
    default:
        return zDialogEx::onCommand(id, code);
    }
}

void zMachineDlg::resetStats() {
    resetPlayerStats(m_main);
    const PlayerInfo* player = m_main.playerHost().currentPlayer();
    // Must come before updateBuyinRange(), which reads the bankroll from this field.
    showBankroll(player ? player->bankroll : 0);
    // The coins the reset bankroll buys, before the buy-in is raised to them.
    updateBuyinRange();
    zNumEdit* buyin = numEdit(kBuyin);
    if (buyin->getValue() < kDefaultBuyin)
        buyin->setValue(kDefaultBuyin, false, true);
    m_main.refreshPlayerStats();
    buyin->setEnable(true);
    m_main.showBankroll();
}

void zMachineDlg::onOK() {
    zSlotMachine* machine = m_main.loadedMachine();
    // While the reels spin, OK does nothing and the dialog stays open.
    if (machine && machine->IsSpinning())
        return;
    zNumEdit* buyin = numEdit(kBuyin);
    // With a machine loaded and nothing changed since the dialog opened, OK ends it as Cancel
    // does, with no booking. A bankroll text that is no amount compares unequal to the starting
    // one.
    if (machine && !machine->busy && selectedRow() == m_initialRow &&
        stakeIndex() == m_initialStake &&
        parseMoney(getEditText(kBankroll)) == std::optional<std::int64_t>(m_startBankroll) &&
        buyin->getValue() == m_initialBuyin) {
        onCancel();
        return;
    }
    // Brings the text within the limit and works out the range again, so that the enabled state
    // tested next belongs to the bankroll as it now reads.
    filterBankrollText(true);

    if (!buyin->isEnabled()) {
        if (showMessageBox(
                zString("Do you want me to add $5000 to your Bankroll so you can keep playing?"),
                zString("Please Confirm"), 0x0C) != zMsgBox::MBRESULT_YES)
            return;
        // The offer adds to what the bankroll holds, as the machine's own offer does.
        const std::int64_t held = parseMoney(getEditText(kBankroll)).value_or(0);
        showBankroll(held + kTopUpCents);
        long last = 0;
        m_buyin = getPlayerLong(kLastBuyinKey, last) ? static_cast<int>(last) : buyin->getValue();
        buyin->setValue(m_buyin, false, true);
        buyin->setEnable(true);
    }

    // May change the stake, so the index is read after it.
    applyStakeRule();
    const int stake = stakeIndex();
    if (stake < 0 || stake > 2) {
        showMessageBox(zString("Please select a valid stake to play with."),
                       zString("Select Machine"), 0x01);
        comboBox(kStakes)->focus();
        return;
    }
    m_stakeCents = kStakeCents[stake];

    const int row = selectedRow();
    if (row < 0) {
        showMessageBox(zString("Please select a machine first."), zString("Select Machine"), 0x01);
        return;
    }

    // Read from the field again, in place of what the top-up above may have put in m_buyin.
    m_buyin = getInt(kBuyin);
    if (m_buyin < 1 || m_buyin > kMaxBuyin) {
        char text[80] = "You cannot put more than 500 coins into Tavrin Slots just for one game!";
        if (m_buyin < 1)
            std::snprintf(text, sizeof text, "Invalid buy in amount: %i", m_buyin);
        showMessageBox(zString(text), zString("Invalid buyin amount"), 0x01);
        buyin->focus();
        return;
    }

    // The edited bankroll, booked as the difference in as many bookings as 32-bit amounts
    // need.
    const PlayerInfo* player = m_main.playerHost().currentPlayer();
    const std::int64_t before = player ? player->bankroll : 0;
    // A text that is no amount falls back to the present bankroll, which makes the difference 0.
    const std::int64_t edited = parseMoney(getEditText(kBankroll)).value_or(before);
    std::int64_t difference = edited - before;
    constexpr std::int64_t kMost = std::numeric_limits<std::int32_t>::max();
    // The body runs at least once, so a difference of 0 is booked as two zeros. Gains go in the
    // second argument and losses, made positive, in the first; the lower bound of -kMost lets any
    // part be negated within 32 bits. 5,000,000,000 cents take three bookings: 2,147,483,647
    // twice, then 705,032,706.
    do {
        const std::int64_t part = std::clamp(difference, -kMost, kMost);
        if (part > 0)
            m_main.bookMoney(0, static_cast<std::int32_t>(part));
        else
            m_main.bookMoney(static_cast<std::int32_t>(-part), 0);
        difference -= part;
    } while (difference != 0);

    // The stake and list settings are stored from here on, after the checks that can still return
    // to the dialog.
    setPlayerLong(kStakeKey, stake);
    if (m_buyin != m_initialBuyin || lastBuyinUnusable())
        setPlayerLong(kLastBuyinKey, m_buyin);
    setPlayerLong(kInHotListKey, m_hotOnly ? 1 : 0);

    // Booked with the same amount on both sides, so by the loss and gain arguments used above it
    // adds up to no change.
    const std::int32_t staked = m_buyin * m_stakeCents;
    m_main.bookMoney(staked, staked);

    m_main.showWaitCursor();
    if (machine)
        machine->ShowCredits(0, true);
    forgetOpenDialog();
    // The end code is the id of the chosen machine; the other ways out give -1.
    destroy(machineListRow(row).id);
}

// Ends without booking the edited bankroll or storing the stake. Hot marks and a buy-in already
// written stay as they are.
void zMachineDlg::onCancel() {
    saveWindowPlacement(this, zString("zMachineDlg"), false);
    forgetOpenDialog();
    destroy(-1);
}

void zMachineDlg::onExit() {
    setPlayerLong(kInHotListKey, m_hotOnly ? 1 : 0);
    setPlayerLong("NCreditWhenLeft", 0);
    // Exit gives the same end code as Cancel, so this flag is what tells them apart; it is set
    // before the dialog ends.
    m_exitChosen = true;
    forgetOpenDialog();
    destroy(-1);
}

void zMachineDlg::openHelp() {
    const int row = selectedRow();
    // Without a machine selected, help is opened with 0 instead of a machine's id.
    openGameHelp(row >= 0 ? machineListRow(row).id : 0);
}
