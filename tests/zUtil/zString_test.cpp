/*
 * Checks zString, a reference-sharing string with copy-on-write, through its text, its length and
 * the address of its buffer. Equal addresses from c_str() show that two strings share, and
 * different ones show that a write has separated them. Later tests cover access, comparison,
 * joining, searching, editing and number formatting, with most rows at the limits: negative
 * positions, counts past the end, empty texts and embedded zero bytes. Many calls take -1 as "to
 * the end", but other negative positions are treated differently from one method to another.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "zString.h"

namespace {

// The text with any zero bytes, for comparing strings that hold them.
std::string bytes(const zString& s) {
    return std::string(s.c_str(), static_cast<std::size_t>(s.length()));
}

// The string is static, so the returned pointer stays valid, and tests can compare other buffers
// with it by address.
const char* emptyBuffer() {
    static const zString empty;
    return empty.c_str();
}

} // namespace

// --- Sharing and copy-on-write ----------------------------------------------------------------

TEST(zStringSharing, CopySharesUntilTheFirstWrite) {
    zString a("abc");
    zString b(a);
    // EXPECT_EQ on two char pointers compares addresses and so tests sharing; EXPECT_STREQ
    // compares the characters.
    EXPECT_EQ(a.c_str(), b.c_str());

    // The write goes through the reference that at() returns, so the buffer must be separated
    // before at() hands it out.
    b.at(0) = 'x';
    EXPECT_STREQ(b, "xbc");
    EXPECT_STREQ(a, "abc");
    EXPECT_NE(a.c_str(), b.c_str());
}

TEST(zStringSharing, AssignmentSharesAndReleasesTheOldBuffer) {
    zString a("first");
    zString b("second");
    b = a;
    EXPECT_EQ(a.c_str(), b.c_str());
    // Only a moves to a new text. The buffer it shared must live on, because b still uses it.
    a = "changed";
    EXPECT_STREQ(b, "first");
    zString& same = b;
    b = same; // self-assignment keeps the text
    EXPECT_STREQ(b, "first");
}

TEST(zStringSharing, EmptyStringsUseTheSharedEmptyBuffer) {
    EXPECT_EQ(zString("").c_str(), emptyBuffer());
    // A count of zero leads to the same shared buffer, whether it comes with a fill character or
    // with a text.
    EXPECT_EQ(zString(0, 'x').c_str(), emptyBuffer());
    EXPECT_EQ(zString("abc", 0).c_str(), emptyBuffer());

    // A string emptied by editing may keep its buffer, but a copy of it never shares one.
    zString a("abcd");
    a.erase(0, -1);
    EXPECT_TRUE(a.empty());
    zString b(a);
    EXPECT_EQ(b.c_str(), emptyBuffer());

    zString c("abc");
    // erase() without arguments goes back to the shared empty buffer, unlike erase(0, -1) above,
    // which may keep its own.
    c.erase();
    EXPECT_EQ(c.c_str(), emptyBuffer());
    c = "";
    EXPECT_EQ(c.c_str(), emptyBuffer());
}

TEST(zStringSharing, EveryWritingOperationUnsharesFirst) {
    struct Case {
        const char* name;
        void (*edit)(zString&);
        const char* expected;
    };
    // The edits cover growing, shrinking and rewriting at the same length. The same-size ones
    // matter because they need no new room and could otherwise write straight into the shared
    // buffer.
    const Case cases[] = {
        {"append", [](zString& s) { s.append("!"); }, "abcd!"},
        {"append n", [](zString& s) { s.append(2, '-'); }, "abcd--"},
        {"+= char", [](zString& s) { s += 'e'; }, "abcde"},
        {"+= long", [](zString& s) { s += 7L; }, "abcd7"},
        {"prepend", [](zString& s) { s.prepend(1, '>'); }, ">abcd"},
        {"insert", [](zString& s) { s.insert(2, "__"); }, "ab__cd"},
        {"replace", [](zString& s) { s.replace(1, 2, zString("X")); }, "aXd"},
        {"replace same size", [](zString& s) { s.replace(0, 1, 1, 'Z'); }, "Zbcd"},
        {"erase", [](zString& s) { s.erase(1, 1); }, "acd"},
        {"toUpper", [](zString& s) { s.toUpper(); }, "ABCD"},
        {"assign", [](zString& s) { s.assign(3, 'q'); }, "qqq"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zString original("abcd");
        // The copy shares the buffer of original, so an edit that failed to separate them would
        // show up in original as well.
        zString edited(original);
        c.edit(edited);
        EXPECT_STREQ(edited, c.expected);
        EXPECT_STREQ(original, "abcd");
    }
}

TEST(zStringSharing, AppendingNothingLeavesTheBufferShared) {
    zString a("abc");
    zString b(a);
    // None of these calls changes the text, so none may pay for a private copy.
    b.append("");
    b.append(zString());
    b.append(0, 'x');
    b += "";
    EXPECT_EQ(a.c_str(), b.c_str());
}

TEST(zStringSharing, ReserveKeepsTextAndSharingWhenLargeEnough) {
    zString a("abc");
    zString b(a);
    // 2 is less than the three characters already held, so nothing happens and the buffer stays
    // shared. Asking for 100 forces a larger, private one.
    b.reserve(2);
    EXPECT_EQ(a.c_str(), b.c_str());
    b.reserve(100);
    EXPECT_NE(a.c_str(), b.c_str());
    EXPECT_STREQ(b, "abc");
    const char* grown = b.c_str();
    b.append("defg");
    EXPECT_EQ(b.c_str(), grown); // the reserved room took the append
    EXPECT_STREQ(b, "abcdefg");
}

TEST(zStringSharing, InsertLeavesOtherSharersAlone) {
    zString a("abcdef");
    zString b(a);
    b.insert(1, "XY");
    EXPECT_STREQ(b, "aXYbcdef");
    EXPECT_STREQ(a, "abcdef");
}

// Sources that lie in the string's own buffer must survive the buffer being emptied, moved or
// reallocated.
TEST(zStringSharing, SourcesInsideTheOwnBufferAreSafe) {
    zString s("abc");
    // The source is the string itself, so its length has to be taken before the append changes it.
    s.append(s);
    EXPECT_STREQ(s, "abcabc");

    zString t("abc");
    // The source pointer leads into the buffer that may be replaced by growing. It must still
    // supply "bc" after the "abc" already there.
    t.append(t.c_str() + 1);
    EXPECT_STREQ(t, "abcbc");

    zString u("abcdef");
    // Here the text moves forward within its own buffer: "cdef" starts at index 2 and must end up
    // at index 0.
    u.assign(u.c_str() + 2);
    EXPECT_STREQ(u, "cdef");
    u.assign(u.c_str());
    EXPECT_STREQ(u, "cdef");

    zString v("abc");
    // The source spans the insertion point: "a", then the old "abc", then the rest "bc" give
    // "aabcbc".
    v.insert(1, v);
    EXPECT_STREQ(v, "aabcbc");

    zString w("abcd");
    zString sharer(w);
    // sharer begins on the same buffer as w, so the source is again inside the buffer being
    // edited. "abcd" replaces the "a", and "bcd" follows.
    w.replace(0, 1, sharer);
    EXPECT_STREQ(w, "abcdbcd");
    EXPECT_STREQ(sharer, "abcd");
}

// --- Access -----------------------------------------------------------------------------------

TEST(zStringAccess, OutOfRangeIndexesGiveZeroAndChangeNothing) {
    const zString c("abc");
    EXPECT_EQ(c[1], 'b');
    EXPECT_EQ(c.at(3), 0);
    EXPECT_EQ(c.at(-1), 0);

    zString s("abc");
    zString sharer(s);
    // An index outside the text yields a reference to a scratch character, so the assignment
    // compiles and runs but reaches no text.
    s[5] = 'x';
    s.at(-2) = 'y';
    EXPECT_STREQ(s, "abc");
    EXPECT_EQ(s.c_str(), sharer.c_str()); // no write happened, so no copy either
    EXPECT_EQ(s[7], 0);                   // and the scratch character does not keep old writes
}

TEST(zStringAccess, ConstructorsAndLengths) {
    EXPECT_EQ(zString().length(), 0);
    EXPECT_TRUE(zString().empty());
    // With an explicit length the zero byte is an ordinary character; without one the text would
    // end after "a".
    EXPECT_EQ(bytes(zString("a\0b", 3)), std::string("a\0b", 3));
    EXPECT_STREQ(zString(3, 'z'), "zzz");
    // A negative count is treated as zero.
    EXPECT_EQ(zString(-2, 'z').size(), 0);
    zString one;
    one = 'q';
    EXPECT_STREQ(one, "q");
}

// --- Comparison -------------------------------------------------------------------------------

TEST(zStringCompare, OperatorsFollowStrcmp) {
    const zString b("b");
    EXPECT_TRUE(b == "b");
    EXPECT_TRUE(b == zString("b"));
    EXPECT_TRUE(b != "a");
    EXPECT_TRUE(b > "a");
    EXPECT_TRUE(b >= "b");
    // A text that is a prefix of another orders before it.
    EXPECT_TRUE(b < zString("ba"));
    EXPECT_TRUE(b <= "c");
    EXPECT_FALSE(b < "b");
    EXPECT_LT(zString("abc").compare("abd"), 0);
    EXPECT_GT(zString("abd").compare(zString("abc")), 0);
}

TEST(zStringCompare, PartialCompare) {
    const zString s("abcd");
    // The count limits both sides: two characters from index 1 are "bc", and only the first two of
    // "bcX" are compared, so the result is equal. With a count of 3, 'd' meets 'X' and is greater.
    EXPECT_EQ(s.compare(1, 2, zString("bc")), 0);
    EXPECT_EQ(s.compare(1, 2, zString("bcX")), 0);
    EXPECT_GT(s.compare(1, 3, zString("bcX")), 0);
    // Position 4 is the end of the text, so nothing is left there and it equals the empty text.
    EXPECT_EQ(s.compare(4, 1, zString("")), 0);
}

TEST(zStringCompare, PositionBeyondTheTextComparesTheEmptyText) {
    // The string's buffer holds exactly its text; reading from pos 40 would leave the block.
    const zString s("abcd");
    // The empty text orders before "x" and equals "". A negative position gives the same outcome
    // as one past the end.
    EXPECT_LT(s.compare(40, 3, zString("x")), 0);
    EXPECT_EQ(s.compare(40, 3, zString("")), 0);
    EXPECT_LT(s.compare(-8, 3, zString("x")), 0);
}

// --- Concatenation ----------------------------------------------------------------------------

TEST(zStringConcat, JoinsLeaveOperandsUnchanged) {
    const zString a("ab");
    EXPECT_STREQ(a + "cd", "abcd");
    EXPECT_STREQ(a + zString("cd"), "abcd");
    EXPECT_STREQ("xy" + a, "xyab");
    EXPECT_STREQ(a, "ab");

    zString withC = a + 'c';
    EXPECT_EQ(withC.length(), 3);
    EXPECT_STREQ(withC, "abc");
    EXPECT_EQ((a + '\0').length(), 3); // a zero byte is a character too
    // Joining two empty texts allocates nothing and yields the shared empty buffer.
    EXPECT_EQ((zString() + "").c_str(), emptyBuffer());
}

TEST(zStringConcat, NumbersInDecimal) {
    EXPECT_STREQ(zString() + 5L, "5");
    EXPECT_STREQ(zString("n=") + -12, "n=-12");
    // LONG_MIN has no positive counterpart in long, so its digits cannot be found by plain
    // negation. The expected text is that of a 64-bit long.
    EXPECT_STREQ(zString("n=") + LONG_MIN, "n=-9223372036854775808");
    EXPECT_STREQ(zString("n=") + 0, "n=0");

    zString s("v");
    // The numbers are appended as text and not summed: "v" becomes "v-3" and then "v-34".
    s += -3L;
    s += 4L;
    EXPECT_STREQ(s, "v-34");
}

TEST(zStringConcat, UnsignedValuesStayUnsigned) {
    // These values lie just past the signed 32-bit range, at the unsigned 32-bit limit and at the
    // unsigned long limit. Passing through a signed type of the same width would turn them
    // negative.
    EXPECT_STREQ(zString() + 2147483648UL, "2147483648");
    EXPECT_STREQ(zString() + 4294967295UL, "4294967295");
    EXPECT_STREQ(zString() + ULONG_MAX, "18446744073709551615");

    zString s("u=");
    s += 3000000000UL;
    EXPECT_STREQ(s, "u=3000000000");
}

// --- Searching --------------------------------------------------------------------------------

TEST(zStringSearch, ForwardSearches) {
    const zString s("abcabc");
    struct Case {
        int got;
        int expected;
    };
    // A start must lie inside the text: 6 is the length of "abcabc", so even the empty text is not
    // found there, while at 1 it is found at once. The closing zero is not part of the text and
    // cannot be found. find_first_of takes its text as a set of characters, so an empty set
    // matches nothing.
    const Case cases[] = {
        {s.find('b'), 1},
        {s.find('b', 2), 4},
        {s.find('x'), -1},
        {s.find('a', 6), -1},
        {s.find('a', -1), -1},
        {s.find('\0'), -1},
        {s.find("ca"), 2},
        {s.find(zString("bc"), 2), 4},
        {s.find("cab", 3), -1},
        {s.find("", 1), 1},
        {s.find("", 6), -1},
        {s.find_first_of('c', 3), 5},
        {s.find_first_of("xc", 0), 2},
        {s.find_first_of(zString("cb"), 2), 2},
        {s.find_first_of("", 0), -1},
        {s.find_first_of("xyz", 0), -1},
        {s.find_first_of("a", 9), -1},
    };
    // The searches have already run while the table was being filled, so the index is all that
    // identifies a failing row.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].got, cases[i].expected) << "case " << i;
}

TEST(zStringSearch, SearchesSeeTextAfterAZeroByte) {
    const zString s("ab\0cd", 5);
    // The zero byte is at index 2, where a search relying on C string functions would stop.
    EXPECT_EQ(s.find('c'), 3);
    EXPECT_EQ(s.find("cd"), 3);
    EXPECT_EQ(s.rfind('a'), 0);
    EXPECT_EQ(s.find_first_of("d"), 4);
    EXPECT_EQ(s.find_last_of("xa"), 0);
}

TEST(zStringSearch, BackwardSearches) {
    const zString abc("abc");
    const zString s("abcabc");
    struct Case {
        int got;
        int expected;
    };
    // Position -1 means the last character, and positions past the end are brought back to it. A
    // match may start no later than pos - length + 1. In "abcabc" with pos 4, "abc" can start at 2
    // at the latest, so the copy at 3 is passed over and 0 is returned. The same rule puts the
    // empty text at pos + 1, giving 1 for pos 0 and 3 for the end of "abc".
    const Case cases[] = {
        {abc.rfind("c", -1), 2},
        {abc.rfind("bc", -1), 1},
        {abc.rfind("abcd", -1), -1},
        {abc.rfind('c', -1), 2},
        {abc.rfind('a', -5), -1},
        {abc.rfind("", -1), 3},
        {abc.rfind("", 0), 1},
        {s.rfind('a'), 3},
        {s.rfind('a', 2), 0},
        {s.rfind('c', 100), 5},
        {s.rfind("abc"), 3},
        {s.rfind(zString("abc"), 4), 0}, // a match must end by pos
        {s.rfind("abc", 5), 3},
        {s.rfind("ca", 3), 2},
        {zString().rfind('a'), -1},
        {zString().rfind("a"), -1},
        {s.find_last_of("ab"), 4},
        {s.find_last_of(zString("a"), 2), 0},
        {s.find_last_of("", -1), -1},
        {s.find_last_of("xyz", -1), -1},
        {zString().find_last_of("a", -1), -1},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].got, cases[i].expected) << "case " << i;
}

TEST(zStringSearch, EmptyTextBeforeTheStartIsNotFound) {
    // A start before the text is no position, not even for the empty text.
    const zString abc("abc");
    EXPECT_EQ(abc.rfind("", -2), -1);
    EXPECT_EQ(abc.rfind("", -5), -1);
    // The default start also works on an empty string, whose end is position 0.
    EXPECT_EQ(zString().rfind(""), 0);
}

// --- Editing ----------------------------------------------------------------------------------

TEST(zStringEdit, Substr) {
    const zString s("abc");
    EXPECT_STREQ(s.substr(3, -1), "");
    EXPECT_STREQ(s.substr(1, 1), "b");
    // A count past the end is cut to what is there, and a missing count takes the whole rest.
    EXPECT_STREQ(s.substr(0, 10), "abc");
    EXPECT_STREQ(s.substr(1), "bc");
    EXPECT_STREQ(s.substr(1, 0), "");
    // A negative start moves to 0 without using up the count, so two characters still come back.
    // erase treats the same situation differently.
    EXPECT_STREQ(s.substr(-2, 2), "ab");
    EXPECT_EQ(s.substr(5, 1).c_str(), emptyBuffer());
}

TEST(zStringEdit, Erase) {
    struct Case {
        int pos;
        int n;
        const char* expected;
    };
    // The range is cut to the text, and the part before index 0 uses up the count. Position -1
    // with count 2 covers -1 and 0, so only "a" goes; -5 with count 2 ends before the text and
    // removes nothing. A count of -1 removes the rest.
    const Case cases[] = {
        {1, -1, "a"},   {1, 2, "ad"},    {-1, 2, "bcd"}, {0, 4, ""},      {2, 100, "ab"},
        {4, 1, "abcd"}, {9, -1, "abcd"}, {1, 0, "abcd"}, {-5, 2, "abcd"},
    };
    for (const Case& c : cases) {
        zString s("abcd");
        s.erase(c.pos, c.n);
        EXPECT_STREQ(s, c.expected) << c.pos << ", " << c.n;
        EXPECT_EQ(s.length(), static_cast<int>(std::string(c.expected).size()));
    }
}

TEST(zStringEdit, EraseKeepsTextAfterAZeroByte) {
    zString s("ab\0cdef", 7);
    // Removes "de" at indexes 4 and 5. The tail "f" must move down by length, since the zero byte
    // at index 2 would end a C string copy.
    s.erase(4, 2);
    EXPECT_EQ(s.length(), 5);
    EXPECT_EQ(bytes(s), std::string("ab\0cf", 5));
}

TEST(zStringEdit, Replace) {
    struct Case {
        int pos;
        int n;
        const char* with;
        const char* expected;
    };
    // A position outside 0 .. length changes nothing, so -1 leaves "abcd" alone where erase would
    // cut into it. Position 4, the length, is allowed and appends. A count beyond the end is cut,
    // so (2, 9) replaces "cd" only.
    const Case cases[] = {
        {1, 2, "XYZ", "aXYZd"}, {0, -1, "", ""},        {5, 1, "X", "abcd"},
        {-1, 1, "X", "abcd"},   {4, 0, "ef", "abcdef"}, {2, 9, "Q", "abQ"},
        {1, 3, "", "a"},        {0, 2, "ZZ", "ZZcd"},   {0, 0, "", "abcd"},
    };
    for (const Case& c : cases) {
        zString s("abcd");
        s.replace(c.pos, c.n, zString(c.with));
        EXPECT_STREQ(s, c.expected) << c.pos << ", " << c.n << ", " << c.with;
        EXPECT_EQ(s.length(), static_cast<int>(std::string(c.expected).size()));
    }

    zString s("abcd");
    // This form puts in a repeated character: one "b" becomes three dashes. With a repeat count of
    // 0 and -1 for the rest, it empties the string.
    s.replace(1, 1, 3, '-');
    EXPECT_STREQ(s, "a---cd");
    s.replace(0, -1, 0, 'x');
    EXPECT_TRUE(s.empty());
}

TEST(zStringEdit, Insert) {
    zString s("abcdef");
    s.insert(1, "XY");
    EXPECT_STREQ(s, "aXYbcdef");
    // 8 is the length at this point, so inserting there appends.
    s.insert(8, "!");
    EXPECT_STREQ(s, "aXYbcdef!");
    // With a plain text the number is how many of its characters to take, here "12".
    s.insert(0, "12345", 2);
    EXPECT_STREQ(s, "12aXYbcdef!");
    s.insert(2, 3, '.');
    EXPECT_STREQ(s, "12...aXYbcdef!");

    zString t("ad");
    // With a zString the numbers are a start and a count within the source: "bc" from "xbcx". A
    // count of -1 or one too large takes the rest, as in the next two inserts.
    t.insert(1, zString("xbcx"), 1, 2);
    EXPECT_STREQ(t, "abcd");
    t.insert(4, zString("xyz"), 1, -1);
    EXPECT_STREQ(t, "abcdyz");
    t.insert(0, zString("xyz"), 2, 10);
    EXPECT_STREQ(t, "zabcdyz");

    zString u("abc");
    // Positions 4 and -1 lie outside "abc", and the other two inserts have nothing to add. The
    // unchanged address shows that the buffer was not replaced either.
    const char* before = u.c_str();
    u.insert(4, "x");
    u.insert(-1, "x");
    u.insert(1, "", 0);
    u.insert(1, 0, 'x');
    EXPECT_STREQ(u, "abc");
    EXPECT_EQ(u.c_str(), before);
}

TEST(zStringEdit, Prepend) {
    zString s("5");
    s.prepend(3, '0');
    EXPECT_STREQ(s, "0005");
    EXPECT_EQ(s.length(), 4);
    // A count of zero or less adds nothing.
    s.prepend(0, 'x');
    s.prepend(-1, 'x');
    EXPECT_STREQ(s, "0005");
    zString e;
    e.prepend(2, '#');
    EXPECT_STREQ(e, "##");
}

TEST(zStringEdit, CaseConversion) {
    zString s("Hello, World 42");
    s.toUpper();
    // Digits, spaces and punctuation pass through unchanged in both directions.
    EXPECT_STREQ(s, "HELLO, WORLD 42");
    s.toLower();
    EXPECT_STREQ(s, "hello, world 42");
}

TEST(zStringEdit, AssignForms) {
    zString s("old text");
    s.assign("abcdef", 3);
    EXPECT_STREQ(s, "abc");
    s.assign(2, 'k');
    EXPECT_STREQ(s, "kk");
    s.assign(zString("new"));
    EXPECT_STREQ(s, "new");
    // Assigning an empty text drops the old buffer for the shared empty one.
    s.assign("");
    EXPECT_EQ(s.c_str(), emptyBuffer());
}

// --- Number formatting ------------------------------------------------------------------------

TEST(zStringNumber, Formats) {
    struct Case {
        unsigned long value;
        int width;
        char fill;
        int radix;
        bool keepLong;
        const char* expected;
    };
    // A positive width aligns right and a negative one left. Without keepLong, digits beyond a
    // nonzero width are cut from the front, so 123456 at width 3 leaves "456". A negative radix
    // reads the value as signed in base 10 and gives lower-case digits in bases 16 and 36, where
    // -1 still prints as unsigned. With '0' as fill the sign goes before the padding, "-005", but
    // with a space it follows, "  -5". INT_MIN as radix cannot be negated within an int.
    const Case cases[] = {
        {255, 4, '0', 16, false, "00FF"},
        {255, 0, ' ', -16, false, "ff"},
        {123456, 3, ' ', 10, false, "456"},
        {123456, 3, ' ', 10, true, "123456"},
        {5, -4, '.', 10, false, "5..."},
        {static_cast<unsigned long>(-5L), 4, '0', -10, false, "-005"},
        {static_cast<unsigned long>(-5L), 4, ' ', -10, false, "  -5"},
        {static_cast<unsigned long>(-5L), -4, '0', -10, false, "-500"},
        {123456, -3, ' ', 10, false, "456"},
        {123456, -3, ' ', 10, true, "123456"},
        {42, 2, '0', 10, false, "42"},
        {42, -2, '0', 10, false, "42"},
        {0, 3, '0', 2, false, "000"},
        {10, 0, ' ', 2, false, "1010"},
        {35, 0, ' ', 36, false, "Z"},
        {35, 0, ' ', -36, false, "z"},
        {4294967295UL, 0, ' ', 16, false, "FFFFFFFF"},
        {4294967295UL, 0, ' ', 10, false, "4294967295"},
        {2147483647UL, 0, ' ', -10, false, "2147483647"},
        {static_cast<unsigned long>(-1L), 0, ' ', -16, false, "ffffffffffffffff"},
        {ULONG_MAX, 0, ' ', 10, false, "18446744073709551615"},
        {static_cast<unsigned long>(LONG_MIN), 0, ' ', -10, false, "-9223372036854775808"},
        {ULONG_MAX, 0, ' ', 2, false,
         "1111111111111111111111111111111111111111111111111111111111111111"},
        // A radix outside 2 .. 36 gives no digits; the width still applies.
        {7, 0, ' ', 1, false, ""},
        {7, 3, '*', 37, false, "***"},
        {7, 0, ' ', -1, false, ""},
        {7, 0, ' ', INT_MIN, false, ""},
    };
    for (const Case& c : cases) {
        zString s(c.value, c.width, c.fill, c.radix, c.keepLong);
        EXPECT_STREQ(s, c.expected) << c.value << " w" << c.width << " r" << c.radix;
        // The length is checked on its own, because EXPECT_STREQ stops at the first zero byte and
        // would miss a wrong count.
        EXPECT_EQ(s.length(), static_cast<int>(std::string(c.expected).size()));
    }
}

TEST(zStringNumber, WideLeftAlignedFieldsFit) {
    // Widths beyond the widest number used to write past a buffer sized for the digits.
    zString left(7, -40, '.', 10, false);
    EXPECT_EQ(left.length(), 40);
    EXPECT_EQ(bytes(left), "7" + std::string(39, '.'));

    zString right(7, 40, '0', 10, false);
    EXPECT_EQ(bytes(right), std::string(39, '0') + "7");

    // Base 2 gives the longest digit run, 64 ones, and the width of 70 adds six fill characters
    // after them.
    zString binary(ULONG_MAX, -70, '_', 2, false);
    EXPECT_EQ(bytes(binary), std::string(64, '1') + std::string(6, '_'));
}

// A zString converts to its text pointer, so a text on the left could fall to the built-in
// pointer comparison (addresses: never equal for two buffers). Under C++20 the member
// operators serve reversed as well as the free ones, so this holds while either is there; it
// fails when the text-on-the-left form compares pointers.
TEST(ZStringCompare, TextOnTheLeftComparesCharactersNotAddresses) {
    char buf[] = "abc";
    const char* other = "abd";
    zString s("abc");
    // Confirms that the two equal texts lie at different addresses. Without that, comparing
    // pointers would give the expected answer as well.
    ASSERT_NE(static_cast<const char*>(buf), s.c_str());
    EXPECT_TRUE(buf == s);
    EXPECT_FALSE(buf != s);
    EXPECT_FALSE(other == s);
    EXPECT_TRUE(other != s);
}

// Orderings are not turned around by the language, so a text on the left needs operators of
// its own. The two texts lie side by side, so an address comparison with z's buffer answers
// the same for both, while their contents order them on opposite sides of z: one case fails.
TEST(ZStringCompare, TextOnTheLeftOrdersByCharacters) {
    char texts[2][4] = {"abd", "abb"};
    const zString z("abc");
    struct Case {
        const char* left;
        bool less, lessEqual, greater, greaterEqual;
    };
    // In the last row the contents are equal, so both <= and >= must hold while < and > fail.
    // Pointers to two different buffers could not satisfy that.
    const Case cases[] = {
        {texts[0], false, false, true, true}, // "abd" vs "abc"
        {texts[1], true, true, false, false}, // "abb" vs "abc"
        {"abc", false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        EXPECT_EQ(c.left < z, c.less);
        EXPECT_EQ(c.left <= z, c.lessEqual);
        EXPECT_EQ(c.left > z, c.greater);
        EXPECT_EQ(c.left >= z, c.greaterEqual);
    }
}

TEST(ZStringNumbers, EveryIntegerWidthAppendsInDecimal) {
    zString s("n=");
    // int and unsigned int are appended here without a cast to long.
    s += -3;
    s += 4u;
    EXPECT_STREQ(s.c_str(), "n=-34");
    // 4000000000 is above INT_MAX; taken as a 32-bit signed value it would print as -294967296.
    EXPECT_STREQ((zString("u") + 4000000000u).c_str(), "u4000000000");
}
