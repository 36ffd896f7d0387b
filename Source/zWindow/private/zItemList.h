#pragma once
// What list boxes and combo boxes share: the same item requests under two sets of message
// numbers. Each wrapper keeps its public calls and hands them to a zItemList on its control.
#include <cstdint>

#include "plat/msg.h"
#include "zString.h"

class zControl;

struct zItemMessages {
    std::uint32_t getCount, resetContent, addString, insertString, deleteString;
    std::uint32_t getTextLength, getText, getItemData, setItemData, setItemHeight;
    std::uint32_t findString, findStringExact;
    long notFound; // the control's error answer
};

extern const zItemMessages zListBoxItems;
extern const zItemMessages zComboBoxItems;

class zItemList {
public:
    zItemList(zControl* control, const zItemMessages& messages)
        : m_control(control), m_msg(messages) {}

    int count() const;
    void clear() const;
    int add(const zString& text) const;
    int add(unsigned long data) const;
    int insert(const zString& text, short at) const;
    int insert(unsigned long data, short at) const;
    void remove(short at) const;
    zString text(short at) const;
    unsigned long data(short at) const;
    void setData(short at, unsigned long data) const;
    void setItemHeight(short at, int height) const;
    int findString(const zString& text, short start, bool exact) const;
    // Item data is compared as data: handed to a list that keeps strings as its search text, a
    // number would be read as a pointer to characters. The search starts after start and wraps.
    int findData(unsigned long data, short start) const;

private:
    plat::LResult send(std::uint32_t msg, plat::WParam wp = 0, plat::LParam lp = 0) const;

    zControl* m_control;
    const zItemMessages& m_msg;
};
