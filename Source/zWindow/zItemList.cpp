/*
 * Carries out item operations for list boxes and combo boxes with one set of code. Each operation
 * takes its message number from the m_msg table and sends it to the control's native window. No
 * items are cached here, so the control's own list is what every call reads or changes.
 */
#include "zItemList.h"

#include <vector>

#include "plat/controls.h"
#include "plat/queue.h"
#include "zControl.h"

namespace {

// Widening through a signed type keeps negative indexes intact, so -1 still reaches the control as
// -1.
plat::WParam index(int i) {
    return static_cast<plat::WParam>(static_cast<std::intptr_t>(i));
}

// The pointer belongs to s, so s must stay alive until the send returns.
plat::LParam textParam(const zString& s) {
    return reinterpret_cast<plat::LParam>(s.c_str());
}

} // namespace

// The entries are matched to zItemMessages by position, so both tables must keep the same order,
// ending with the not-found value.
const zItemMessages zListBoxItems = {
    plat::ListMsg::GetCount,         plat::ListMsg::ResetContent, plat::ListMsg::AddString,
    plat::ListMsg::InsertString,     plat::ListMsg::DeleteString, plat::ListMsg::GetTextLen,
    plat::ListMsg::GetText,          plat::ListMsg::GetItemData,  plat::ListMsg::SetItemData,
    plat::ListMsg::SetItemHeight,    plat::ListMsg::FindString,   plat::ListMsg::FindStringExact,
    static_cast<long>(plat::ListErr)};

const zItemMessages zComboBoxItems = {
    plat::ComboMsg::GetCount,         plat::ComboMsg::ResetContent, plat::ComboMsg::AddString,
    plat::ComboMsg::InsertString,     plat::ComboMsg::DeleteString, plat::ComboMsg::GetLbTextLen,
    plat::ComboMsg::GetLbText,        plat::ComboMsg::GetItemData,  plat::ComboMsg::SetItemData,
    plat::ComboMsg::SetItemHeight,    plat::ComboMsg::FindString,   plat::ComboMsg::FindStringExact,
    static_cast<long>(plat::ComboErr)};

plat::LResult zItemList::send(std::uint32_t msg, plat::WParam wp, plat::LParam lp) const {
    return plat::sendMessage(reinterpret_cast<plat::Window>(m_control->getPeer()), msg, wp, lp);
}

int zItemList::count() const {
    return static_cast<int>(send(m_msg.getCount));
}

void zItemList::clear() const {
    send(m_msg.resetContent);
}

int zItemList::add(const zString& text) const {
    return static_cast<int>(send(m_msg.addString, 0, textParam(text)));
}

// The number travels where a text pointer otherwise goes, so this suits lists that keep no
// strings.
int zItemList::add(unsigned long data) const {
    return static_cast<int>(send(m_msg.addString, 0, static_cast<plat::LParam>(data)));
}

// Unlike add, an insert puts the item at the given place even in a sorted list.
int zItemList::insert(const zString& text, short at) const {
    return static_cast<int>(send(m_msg.insertString, index(at), textParam(text)));
}

int zItemList::insert(unsigned long data, short at) const {
    return static_cast<int>(send(m_msg.insertString, index(at), static_cast<plat::LParam>(data)));
}

void zItemList::remove(short at) const {
    send(m_msg.deleteString, index(at));
}

zString zItemList::text(short at) const {
    auto length = send(m_msg.getTextLength, index(at));
    // A negative length is the control's error answer and must not become a buffer size.
    if (length < 0)
        return zString();
    // Room for the text, its terminator and one pointer-sized value, as a list without strings
    // copies out the item's data instead. A length of 5 gives 14 bytes where pointers take 8.
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1 + sizeof(std::uintptr_t), '\0');
    send(m_msg.getText, index(at), reinterpret_cast<plat::LParam>(buffer.data()));
    return zString(buffer.data(), static_cast<unsigned long>(length));
}

unsigned long zItemList::data(short at) const {
    return static_cast<unsigned long>(send(m_msg.getItemData, index(at)));
}

void zItemList::setData(short at, unsigned long data) const {
    send(m_msg.setItemData, index(at), static_cast<plat::LParam>(data));
}

// Only the low 16 bits of height are sent, so 70000 would arrive as 4464.
void zItemList::setItemHeight(short at, int height) const {
    send(m_msg.setItemHeight, index(at),
         static_cast<plat::LParam>(static_cast<std::uint16_t>(height)));
}

int zItemList::findString(const zString& text, short start, bool exact) const {
    return static_cast<int>(
        send(exact ? m_msg.findStringExact : m_msg.findString, index(start), textParam(text)));
}

int zItemList::findData(unsigned long data, short start) const {
    const int n = count();
    // The search starts after start and wraps, testing start itself last: with 5 items and start
    // 3, the order is 4, 0, 1, 2, 3. A start outside the list begins at 0. An empty list never
    // enters the loop, so there is no division by zero.
    const int from = start < 0 || start >= n ? 0 : start + 1;
    for (int k = 0; k < n; ++k) {
        const int i = (from + k) % n;
        if (this->data(static_cast<short>(i)) == data)
            return i;
    }
    return static_cast<int>(m_msg.notFound);
}
