// The machine archive: finding a machine's record by its reel-file name and reading its text.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "EngineFixtures.h"
#include "MachineArchive.h"
#include "MachineArchiveFormat.h"
#include "zApp.h"

namespace {

// One archive record written by hand: the index field, the length field (the text's length
// unless given), the text scrambled.
std::string record(int index, const std::string& text, int length = INT_MIN) {
    std::string r;
    // INT_MIN stands for "not given", so a case can still pass a negative length such as -2 on
    // purpose.
    int n = length == INT_MIN ? static_cast<int>(text.size()) : length;
    // Both fields are 16 bits, low byte first: index 50 is written as 32 00 and -1 as FF FF. The
    // text therefore starts at offset 4 of the record.
    r.push_back(static_cast<char>(index & 0xFF));
    r.push_back(static_cast<char>((index >> 8) & 0xFF));
    r.push_back(static_cast<char>(n & 0xFF));
    r.push_back(static_cast<char>((n >> 8) & 0xFF));
    // The key position counts from the start of this text, not of the archive, so a record's bytes
    // do not depend on the records before it.
    for (std::size_t i = 0; i < text.size(); ++i)
        r.push_back(static_cast<char>(text[i] ^ machine_archive::kKey[i % 12]));
    return r;
}

// Reads a record; "<none>" when the read fails (and then checks that the length is 0).
std::string readText(int index) {
    // Starts at -1 so that the check for 0 proves that a failed read sets the length.
    int length = -1;
    char* text = readMachineRecord(index, length);
    if (!text) {
        EXPECT_EQ(length, 0);
        return "<none>";
    }
    std::string s(text, static_cast<std::size_t>(length));
    // The terminator lies one past the reported length, so the buffer holds length + 1 bytes. The
    // caller owns it and gives it back through zApp::free, here after the copy is made.
    EXPECT_EQ(text[length], 0) << "text is zero-terminated";
    zApp::free(text);
    return s;
}

} // namespace

TEST(MachineArchive, FindsNamesWithoutRegardToCase) {
    struct Case {
        const char* name;
        int index;
    } cases[] = {
        {"TAFR_3CM.TXT", 30},       {"tafr_3cm.txt", 30}, {"Tafr_3Cm.TxT", 30},
        {"DBOOS3CM.TXT", 0},        {"copl_9l.txt", 49},  {"F&H_2CM.TXT", 5},
        {"slots/tafr_3cm.txt", -1}, {"TAFR_3CM", -1},     {"", -1},
    };
    // The whole name has to match: a leading folder, a missing extension or an empty name gives
    // -1.
    for (const Case& c : cases)
        EXPECT_EQ(findMachineFile(c.name), c.index) << c.name;
}

TEST(MachineArchive, UnscramblesWithTheKeyRepeatingEveryTwelveBytes) {
    char bytes[14] = {};
    // Zero XOR a key byte is that key byte, so the buffer now shows the key as it was applied;
    // byte 12 is back at the key's start.
    unscrambleRecord(bytes, 14);
    EXPECT_EQ(bytes[0], machine_archive::kKey[0]);
    EXPECT_EQ(bytes[11], machine_archive::kKey[11]);
    EXPECT_EQ(bytes[12], machine_archive::kKey[0]);
    EXPECT_EQ(bytes[13], machine_archive::kKey[1]);
    unscrambleRecord(bytes, 14);
    EXPECT_EQ(std::string(bytes, 14), std::string(14, '\0')) << "the operation undoes itself";

    char untouched[2] = {'a', 'b'};
    unscrambleRecord(untouched, 0);
    unscrambleRecord(untouched, -3);
    EXPECT_EQ(std::string(untouched, 2), "ab");
}

TEST(MachineArchive, ReadsRecordsByPosition) {
    Workspace ws;
    std::string archive;
    // Two-digit numbers make a text one byte longer, so record 49 is reached only by following
    // each length field, not by multiplying a fixed size.
    for (int i = 0; i < 50; ++i)
        archive += record(i, "text of machine " + std::to_string(i) + " with more than 12 bytes");
    ws.writeArchive(archive);

    EXPECT_EQ(readText(0), "text of machine 0 with more than 12 bytes");
    EXPECT_EQ(readText(1), "text of machine 1 with more than 12 bytes");
    EXPECT_EQ(readText(49), "text of machine 49 with more than 12 bytes");
    EXPECT_EQ(readText(50), "<none>");
    EXPECT_EQ(readText(-1), "<none>");
}

TEST(MachineArchive, EmptyRecordGivesEmptyText) {
    Workspace ws;
    ws.writeArchive(record(0, "") + record(1, "x"));
    int length = -1;
    // An empty record is told from a failed read by the pointer alone, since both report length 0.
    char* text = readMachineRecord(0, length);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(text[0], 0);
    zApp::free(text);
    EXPECT_EQ(readText(1), "x");
}

TEST(MachineArchive, DamagedArchivesFailSilently) {
    struct Case {
        const char* what;
        std::string bytes;
        int index;
    } cases[] = {
        {"skipped record with index field 50", record(0, "a") + record(50, "b") + record(2, "c"),
         2},
        {"skipped record with negative index field", record(-1, "a") + record(1, "b"), 1},
        {"wanted record with index field 50", record(50, "a"), 0},
        {"length beyond the file size", record(0, "abc", 400), 0},
        {"negative length", record(0, "abc", -2), 0},
        {"truncated text", record(0, "abcdef").substr(0, 7), 0},
        {"truncated length field", std::string("\x00\x00\x05", 3), 0},
        {"truncated index field", std::string("\x00", 1), 0},
        {"record past the end", record(0, "a"), 1},
        {"empty archive", std::string(), 0},
    };
    // Each case gets its own folder. In the truncated text, for example, seven bytes leave the
    // four header bytes and three of the six promised. A bad record also blocks those behind it,
    // so index 2 fails when record 1 carries 50.
    for (const Case& c : cases) {
        Workspace ws;
        ws.writeArchive(c.bytes);
        EXPECT_EQ(readText(c.index), "<none>") << c.what;
    }
    // The index field is checked for range only; the record's place decides.
    Workspace ws;
    ws.writeArchive(record(7, "first") + record(7, "second"));
    EXPECT_EQ(readText(1), "second");
}

TEST(MachineArchive, MissingArchiveFails) {
    Workspace ws;
    EXPECT_EQ(readText(0), "<none>");
}

TEST(MachineArchiveBuilder, WritesTextsInTableOrderWithEmptyGaps) {
    Workspace ws;
    // The names are given out of order: table places 4 and 1. The builder sorts them, fills 0, 2
    // and 3 with empty records and stops after the highest place given, so place 5 cannot be read.
    ASSERT_TRUE(ws.buildArchive({{"qt_1cm.txt", "record four"}, {"DBOOS5CM.TXT", "record one"}}));
    EXPECT_EQ(ws.archive(), record(0, "") + record(1, "record one") + record(2, "") +
                                record(3, "") + record(4, "record four"));
    EXPECT_EQ(readText(4), "record four");
    EXPECT_EQ(readText(1), "record one");
    EXPECT_EQ(readText(5), "<none>");
}

TEST(MachineArchiveBuilder, RefusesNamesOutsideTheTable) {
    Workspace ws;
    EXPECT_FALSE(ws.buildArchive({{"NOTAMACH.TXT", "x"}}));
    // The two spellings name the same table entry, and a second text for one entry makes the
    // builder fail.
    EXPECT_FALSE(ws.buildArchive({{"QT_1CM.TXT", "x"}, {"qt_1cm.txt", "y"}}));
}
