#pragma once
// The rows of the machine selection list: the fifty machines in the order the player sees
// them, grouped under headers by their number of pay lines. A header row has ss number 0 and a
// negative id; every other row is a machine whose id (1..50) is its factory id and help topic,
// and whose title is the machine's own (a row 17 with two blanks before the dash and a last row
// with a trailing blank keep titles that would otherwise repeat apart).
//
// A line of the list is a machine's title behind an 8-character prefix ("*" and seven blanks
// for a machine in the hot list, eight blanks otherwise), a header's bare title, or empty.
#include <cstdint>

#include "zString.h"

struct MachineListRow {
    const char* title;
    std::uint16_t ssNumber;
    std::int16_t id;

    bool isMachine() const { return id >= 1 && id <= 50; }
};

constexpr int kMachineListRows = 54;
constexpr int kMachineLinePrefix = 8;

// Row 0..53.
const MachineListRow& machineListRow(int row);

// Whether a row with exactly that title is a machine.
bool isMachineTitle(const zString& title);
// The nearest header row at or above the row of that machine title; -1 when it is no machine.
int groupHeaderRow(const zString& title);
// "<title> (ss:<number>)" of the first row of that id; "unknown machine" for any other id.
zString machineTitle(int id);
// The machine row a list line shows (the title after the prefix); -1 for headers and empty
// lines.
int rowOfListLine(const zString& line);
// The list line of a machine row, starred when it is in the hot list.
zString machineListLine(int row, bool hot);
