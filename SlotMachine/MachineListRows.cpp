/*
 * Joins a fixed order of ids and ss numbers with the titles of the machine catalogue, once, and
 * answers the lookups from that table. The title is the key between list lines and rows, found by
 * a linear search that takes the first match, so titles must stay distinct.
 */
#include "MachineListRows.h"

#include <array>
#include <cstdio>

#include "MachineCatalogue.h"

namespace {

// A machine row names its machine; a header row its own title.
struct Entry {
    // For a header, minus 100 times its pay lines, such as -300 for three, which keeps it out of
    // the range of machine ids.
    std::int16_t id;
    // Zero marks a header. The number is no key: 4205 stands for both machine 25 and machine 32.
    std::uint16_t ssNumber;
    const char* header;
};

// clang-format off
constexpr Entry kEntries[kMachineListRows] = {
    {-100, 0, "1 Payline"},
    {25, 4205, nullptr}, {26, 4693, nullptr}, {27, 4481, nullptr}, {20, 6130, nullptr},
    {28, 7224, nullptr}, {29, 4245, nullptr}, {36, 4098, nullptr}, {37, 3499, nullptr},
    {48, 4421, nullptr}, {49, 4358, nullptr}, {23, 7207, nullptr}, {12, 7205, nullptr},
    {21, 7946, nullptr}, {24, 4100, nullptr}, {46, 6254, nullptr}, {18, 7718, nullptr},
    {1, 4512, nullptr},  {2, 4163, nullptr},  {3, 4072, nullptr},  {4, 8806, nullptr},
    {22, 4709, nullptr}, {30, 4649, nullptr}, {31, 4654, nullptr}, {39, 4087, nullptr},
    {40, 4088, nullptr}, {32, 4205, nullptr}, {33, 4693, nullptr}, {38, 4668, nullptr},
    {43, 6623, nullptr}, {44, 4100, nullptr}, {13, 4090, nullptr}, {14, 3623, nullptr},
    {16, 7678, nullptr}, {9, 7677, nullptr},  {5, 4449, nullptr},  {6, 4451, nullptr},
    {15, 7846, nullptr}, {7, 11470, nullptr}, {42, 7196, nullptr}, {34, 6770, nullptr},
    {11, 4098, nullptr}, {17, 3759, nullptr},
    {-300, 0, "3 Paylines"},
    {47, 7783, nullptr}, {45, 3485, nullptr}, {8, 7679, nullptr},  {35, 7781, nullptr},
    {-500, 0, "5 Paylines"},
    {41, 3820, nullptr}, {19, 7906, nullptr}, {10, 6992, nullptr},
    {-900, 0, "9 Paylines"},
    {50, 7102, nullptr},
};
// clang-format on

const std::array<MachineListRow, kMachineListRows>& rows() {
    // Built at the first call and kept, so the references machineListRow hands out stay valid.
    static const std::array<MachineListRow, kMachineListRows> table = [] {
        std::array<MachineListRow, kMachineListRows> t{};
        for (int i = 0; i < kMachineListRows; ++i) {
            const Entry& e = kEntries[i];
            const MachineRow* machine = e.header ? nullptr : machineRow(e.id);
            t[i] = {machine ? machine->title : e.header, e.ssNumber, e.id};
        }
        return t;
    }();
    return table;
}

// The row with exactly that title, or -1.
int rowOfTitle(const zString& title) {
    for (int i = 0; i < kMachineListRows; ++i)
        if (title == rows()[i].title)
            return i;
    return -1;
}

} // namespace

const MachineListRow& machineListRow(int row) {
    return rows()[row];
}

bool isMachineTitle(const zString& title) {
    const int row = rowOfTitle(title);
    return row >= 0 && rows()[row].isMachine();
}

int groupHeaderRow(const zString& title) {
    if (!isMachineTitle(title))
        return -1;
    // Machine 8 stands in row 46: the walk passes 45 and 44 and stops at row 43, "3 Paylines". Row
    // 0 is a header, so each walk ends there at the latest.
    for (int row = rowOfTitle(title); row >= 0; --row)
        if (rows()[row].ssNumber == 0)
            return row;
    return -1;
}

zString machineTitle(int id) {
    for (const MachineListRow& r : rows())
        if (r.id == id && r.isMachine()) {
            char text[96];
            std::snprintf(text, sizeof text, "%s (ss:%i)", r.title, static_cast<int>(r.ssNumber));
            return zString(text);
        }
    return zString("unknown machine");
}

int rowOfListLine(const zString& line) {
    // Guards the substr below. A header such as "1 Payline" is long enough to pass, but leaves
    // just "e" to look up.
    if (line.length() < kMachineLinePrefix)
        return -1;
    const int row = rowOfTitle(line.substr(kMachineLinePrefix));
    return row >= 0 && rows()[row].isMachine() ? row : -1;
}

zString machineListLine(int row, bool hot) {
    // Both prefixes must be kMachineLinePrefix characters long, or rowOfListLine cuts the title in
    // the wrong place.
    return zString(hot ? "*       " : "        ") + rows()[row].title;
}
