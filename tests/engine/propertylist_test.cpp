// The property list of the player's settings and its big-endian serial form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayerSettings.h"
#include "zPropertyList.h"
#include "zString.h"

namespace {

// Serialises in two passes: a null buffer asks for the length alone, then a buffer of exactly that
// size takes the bytes. The start value 12345 shows that the first call overwrites the length, and
// both calls must report the same one.
std::string serialized(const zPropertyList& list) {
    unsigned long length = 12345;
    EXPECT_TRUE(list.serialize(nullptr, length));
    std::string bytes(length, '\0');
    unsigned long written = 0;
    EXPECT_TRUE(list.serialize(reinterpret_cast<unsigned char*>(bytes.data()), written));
    EXPECT_EQ(written, length);
    return bytes;
}

bool parse(zPropertyList& list, const std::string& bytes) {
    return list.parse(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

// Builds one entry by hand, so that expected bytes don't come from the code under test: a two-byte
// name length, the name, one type byte, a four-byte value length and the value, high bytes first.
// For example, entry("second", 0, "ok") takes 2 + 6 + 1 + 4 + 2 = 15 bytes.
std::string entry(const std::string& name, int type, const std::string& value) {
    std::string e;
    e += static_cast<char>(name.size() >> 8);
    e += static_cast<char>(name.size() & 0xFF);
    e += name;
    e += static_cast<char>(type);
    for (int shift = 24; shift >= 0; shift -= 8)
        e += static_cast<char>((value.size() >> shift) & 0xFF);
    return e + value;
}

// Takes the length from the string itself, so a zero byte inside it would not cut the comparison
// short.
std::string text(const zString& s) {
    return std::string(s.c_str(), static_cast<std::size_t>(s.length()));
}

} // namespace

TEST(PropertyList, SerialFormIsBigEndian) {
    zPropertyList list;
    list.setLong("ReelSpeed", 2);
    list.setString("zMachineDlg.hotlist", zString("01"));
    // Entries follow each other with no count in front and no end mark. The first takes 2 + 9 + 1
    // + 4 + 4 = 20 bytes; the second begins at 0x00, 0x13, the 19 characters of its name, and
    // takes 28.
    const unsigned char expected[] = {
        0x00, 0x09, 'R',  'e',  'e',  'l',  'S', 'p', 'e', 'e',  'd',  0x01, 0x00, 0x00, 0x00, 0x04,
        0x00, 0x00, 0x00, 0x02, 0x00, 0x13, 'z', 'M', 'a', 'c',  'h',  'i',  'n',  'e',  'D',  'l',
        'g',  '.',  'h',  'o',  't',  'l',  'i', 's', 't', 0x00, 0x00, 0x00, 0x00, 0x02, '0',  '1'};
    EXPECT_EQ(serialized(list),
              std::string(reinterpret_cast<const char*>(expected), sizeof expected));
}

TEST(PropertyList, EveryValueTypeRoundTrips) {
    zPropertyList list;
    list.setLong("negative", -123456789);
    list.setLong("big", 0x7FFFFFFF);
    list.setString("text", zString("hello"));
    list.setString("empty", zString());
    // The zero byte would end a C string and 0xFF is negative as a signed char, so these bytes
    // survive only if they are copied by length.
    const unsigned char raw[] = {0x00, 0xFF, 0x10, 'x'};
    list.set("raw", zPropertyList::Bytes, raw, sizeof raw);
    list.setLong("after", 7);
    // 300 is 0x012C, so both bytes of the name length are needed; a length cut to one byte would
    // read as 44.
    std::string name300(300, 'n');
    list.setLong(name300.c_str(), 300);

    std::string bytes = serialized(list);
    zPropertyList back;
    ASSERT_TRUE(parse(back, bytes));
    // Equal bytes prove order, types and lengths at once; the getters below then prove that the
    // values can be read by name.
    EXPECT_EQ(serialized(back), bytes);

    long v = 0;
    EXPECT_TRUE(back.getLong("negative", v));
    EXPECT_EQ(v, -123456789);
    EXPECT_TRUE(back.getLong("big", v));
    EXPECT_EQ(v, 0x7FFFFFFF);
    zString s("untouched");
    EXPECT_TRUE(back.getString("text", s));
    EXPECT_EQ(text(s), "hello");
    EXPECT_TRUE(back.getString("empty", s)) << "an empty string survives the serial form";
    EXPECT_EQ(text(s), "");
    unsigned char out[4] = {};
    EXPECT_TRUE(back.get("raw", zPropertyList::Bytes, out, sizeof out));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 4),
              std::string(reinterpret_cast<const char*>(raw), 4));
    EXPECT_TRUE(back.getLong("after", v)) << "entries after the empty string are kept";
    EXPECT_EQ(v, 7);
    EXPECT_TRUE(back.getLong(name300.c_str(), v));
    EXPECT_EQ(v, 300);
    // The last entry holds 2 + 300 + 1 + 4 + 4 = 311 bytes, so counting back that far from the end
    // lands on its name length.
    EXPECT_EQ(bytes.substr(bytes.size() - 4 - 4 - 1 - 300 - 2, 2), std::string("\x01\x2C", 2))
        << "a 300-byte name keeps its full 16-bit length";
}

TEST(PropertyList, GetAnswersFalseForAbsentKeysAndOtherTypes) {
    zPropertyList list;
    list.setLong("n", 5);
    list.setString("s", zString("x"));
    // The 99 must survive all three failed reads: callers can preset a default and ignore the
    // result.
    long v = 99;
    EXPECT_FALSE(list.getLong("s", v));
    EXPECT_FALSE(list.getLong("missing", v));
    EXPECT_FALSE(list.getLong("N", v)) << "names are case-sensitive";
    EXPECT_EQ(v, 99);
    zString s("keep");
    EXPECT_FALSE(list.getString("n", s));
    EXPECT_EQ(text(s), "keep");
}

TEST(PropertyList, SetKeepsPlaceForSameTypeAndMovesForAnother) {
    zPropertyList list;
    list.setLong("a", 1);
    list.setLong("b", 2);
    list.setString("c", zString("three"));
    list.setLong("a", 10);               // same type: stays first
    list.setString("c", zString("3"));   // same type, new length
    list.setString("b", zString("two")); // another type: moves to the end

    zPropertyList expected;
    expected.setLong("a", 10);
    expected.setString("c", zString("3"));
    expected.setString("b", zString("two"));
    // Comparing serial forms checks the order a, c, b, which the getters can't show.
    EXPECT_EQ(serialized(list), serialized(expected));
    long v = 0;
    // The long went away when b became a string; one name doesn't hold a value of each type.
    EXPECT_FALSE(list.getLong("b", v));
}

TEST(PropertyList, ParseOfDamagedInputKeepsWhatCameBefore) {
    // The explicit count 4 is needed because the literal starts with a zero byte and would
    // otherwise give an empty string.
    std::string good = entry("first", 1, std::string("\0\0\0\1", 4)) + entry("second", 0, "ok");
    // This entry is 16 bytes: name length in 0-1, name in 2-6, type in 7, value length in 8-11,
    // value in 12-15. The cuts below at 4, 7, 10 and 15 bytes therefore each end in a different
    // field.
    std::string third = entry("third", 1, std::string("\0\0\0\3", 4));
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"ends inside a name", good + third.substr(0, 4)},
        {"ends before the type", good + third.substr(0, 7)},
        {"ends inside the value length", good + third.substr(0, 10)},
        {"ends inside the value", good + third.substr(0, third.size() - 1)},
        {"name length 0", good + entry("", 1, "abcd")},
        {"type 3", good + entry("third", 3, "abcd")},
        {"one stray byte", good + std::string(1, '\0')},
    };
    for (const Case& c : cases) {
        zPropertyList list;
        // A value set before parsing shows whether a failed parse still empties the list first.
        list.setLong("stale", 1);
        EXPECT_FALSE(parse(list, c.bytes)) << c.what;
        long v = 0;
        EXPECT_FALSE(list.getLong("stale", v)) << c.what << ": parse starts from an empty list";
        EXPECT_TRUE(list.getLong("first", v)) << c.what;
        EXPECT_EQ(v, 1);
        zString s;
        EXPECT_TRUE(list.getString("second", s)) << c.what;
        EXPECT_FALSE(list.getLong("third", v)) << c.what;
    }

    zPropertyList list;
    list.setLong("stale", 1);
    EXPECT_TRUE(parse(list, "")) << "an empty buffer is an empty list";
    long v = 0;
    EXPECT_FALSE(list.getLong("stale", v));
    // Starts at 1 so that the 0 expected below must have been written by the call.
    unsigned long length = 1;
    list.serialize(nullptr, length);
    EXPECT_EQ(length, 0u);
}

TEST(PropertyList, UnknownKeysAreKept) {
    std::string bytes = entry("ReelSpeed", 1, std::string("\0\0\0\1", 4)) +
                        entry("some.future.key", 2, "\x01\x02\x03") + entry("another", 0, "text");
    zPropertyList list;
    ASSERT_TRUE(parse(list, bytes));
    // The same type is set again, so the entry keeps its place and the expected bytes differ from
    // the input in one value byte, 1 becoming 2.
    list.setLong("ReelSpeed", 2);
    std::string expected = entry("ReelSpeed", 1, std::string("\0\0\0\2", 4)) +
                           entry("some.future.key", 2, "\x01\x02\x03") +
                           entry("another", 0, "text");
    EXPECT_EQ(serialized(list), expected);
}

TEST(PlayerSettings, AccessorsWorkOnTheGameList) {
    // The settings list outlives a single test, so it is cleared here and again at the end to keep
    // entries from leaking between tests.
    playerSettings().clear();
    long v = 42;
    EXPECT_FALSE(getPlayerLong("games played", v));
    EXPECT_EQ(v, 42);
    setPlayerLong("games played", 3);
    setPlayerString("simulate.fn", zString("sim.txt"));
    EXPECT_TRUE(getPlayerLong("games played", v));
    EXPECT_EQ(v, 3);
    zString s;
    EXPECT_TRUE(getPlayerString("simulate.fn", s));
    EXPECT_EQ(text(s), "sim.txt");
    EXPECT_FALSE(getPlayerString("games played", s));
    // Reading through the list itself shows that the accessors store their values there and not in
    // a copy.
    EXPECT_TRUE(playerSettings().getLong("games played", v));
    playerSettings().clear();
}
