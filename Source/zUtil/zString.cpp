/*
 * Implements a string whose text sits in a counted block that several strings may share until one
 * of them writes. Editing methods work out the new length, call ensureSpace to get a large enough
 * block with a single owner, then write the bytes, the terminator and m_length. Reading and
 * searching go straight to m_text. The public overloads mostly reduce to a few helpers: joined,
 * appendBytes, replaceWith, findBytes and rfindBytes. A source pointer that may lie in the
 * string's own block is copied before that block is touched.
 */
#include "zString.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <new>

#include "zApp.h"

namespace {

using Count = std::uint32_t;

// The block behind every string of capacity 0. Its count is never read or changed: capacity
// 0 alone marks a string that uses it.
struct EmptyBlock {
    Count count;
    char text[1];
};
EmptyBlock s_empty = {0, {0}};

// Where writes through an index outside the text land.
char s_scratch = 0;

// The longest text a block can hold: the count, the text and its terminator must fit the
// allocator's int size.
constexpr long long kMaxLength = INT_MAX - static_cast<long long>(sizeof(Count)) - 1;

// Callers add lengths in 64 bits and narrow them here, so two long texts raise bad_alloc instead
// of wrapping. The limit is 2147483647 - 4 - 1 = 2147483642.
int checkedLength(long long n) {
    if (n > kMaxLength)
        throw std::bad_alloc();
    return static_cast<int>(n);
}

// Steps back from the text to the count that newBlock placed just before it. Callers check for
// capacity 0 first.
Count& countOf(char* text) {
    return *reinterpret_cast<Count*>(text - sizeof(Count));
}

// A new block for cap characters, count 1, empty text.
char* newBlock(int cap) {
    void* block = zApp::malloc(static_cast<int>(sizeof(Count)) + cap + 1);
    if (!block)
        throw std::bad_alloc();
    Count* count = static_cast<Count*>(block);
    *count = 1;
    char* text = reinterpret_cast<char*>(count + 1);
    text[0] = 0;
    return text;
}

// Digits of value into out (room for 66 characters); answers their number.
int toDigits(unsigned long value, int radix, char* out) {
    // The range is checked before the sign is dropped, so negating radix cannot overflow.
    if (radix < -36 || radix > 36)
        return 0;
    const int base = radix < 0 ? -radix : radix;
    if (base < 2)
        return 0;
    bool negative = false;
    unsigned long magnitude = value;
    if (radix < 0 && base == 10 && static_cast<long>(value) < 0) {
        negative = true;
        // Unsigned subtraction gives the right magnitude even for the lowest long, whose negation
        // does not fit a long.
        magnitude = 0UL - value;
    }
    // The sign of the radix also picks the letter case: 255 becomes FF in radix 16 and ff in radix
    // -16.
    const char* digits = radix > 10 ? "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                    : "0123456789abcdefghijklmnopqrstuvwxyz";
    char reversed[64];
    int n = 0;
    // The body runs before the test, so the value 0 still yields one digit. Digits come out lowest
    // first and are turned round below.
    do {
        reversed[n++] = digits[magnitude % static_cast<unsigned long>(base)];
        magnitude /= static_cast<unsigned long>(base);
    } while (magnitude != 0);
    int length = 0;
    if (negative)
        out[length++] = '-';
    while (n > 0)
        out[length++] = reversed[--n];
    out[length] = 0;
    return length;
}

} // namespace

// --- Buffers ----------------------------------------------------------------------------------

void zString::useEmpty() {
    m_text = s_empty.text;
    m_length = 0;
    m_capacity = 0;
}

void zString::release() {
    if (m_capacity == 0)
        return;
    Count& count = countOf(m_text);
    // The last owner frees the block. The address of the count is the one the allocation returned,
    // not m_text.
    if (--count == 0)
        zApp::free(&count);
    // Leaves a valid empty string, so a second release does nothing.
    useEmpty();
}

bool zString::aliases(const char* p) const {
    // std::less_equal orders pointers into unrelated blocks, which the built-in comparison does
    // not promise. The upper bound includes the terminator's place.
    std::less_equal<const char*> le;
    return m_capacity > 0 && le(m_text, p) && le(p, m_text + m_capacity);
}

// Prepares the buffer for a write of needed characters. With unshare the string ends up as the
// block's single owner; with discard the old text need not survive. The caller writes the new
// text, terminator and length afterwards.
void zString::ensureSpace(int needed, bool unshare, bool discard) {
    if (m_capacity >= needed && !unshare)
        return;
    // Reached with needed below 1 only when unshare is set. The string then moves to the static
    // empty buffer, so callers must not write to m_text after asking for no space.
    if (needed < 1) {
        release();
        return;
    }
    // Capacity 0 counts as shared, which keeps writers off the static buffer.
    const bool shared = m_capacity == 0 || countOf(m_text) != 1;
    if (m_capacity < needed || shared) {
        const bool keep = !discard && m_length > 0;
        // An edit that shortens a shared text asks for less than the present length. The block
        // must still hold the whole old text, because the caller moves its tail afterwards:
        // cutting 10 characters to 6 allocates 10.
        const int cap = keep ? std::max(needed, m_length) : needed;
        // The new block is obtained and filled before the old one is released: a failed allocation
        // leaves the string as it was, and the old text is still there to copy.
        char* text = newBlock(cap);
        int length = 0;
        if (keep) {
            std::memcpy(text, m_text, static_cast<std::size_t>(m_length) + 1);
            length = m_length;
        }
        release();
        m_text = text;
        m_length = length;
        m_capacity = cap;
        return;
    }
    // The string already owns a large enough block alone, so it is reused and at most its text is
    // dropped.
    if (discard || m_length == 0) {
        m_text[0] = 0;
        m_length = 0;
    }
}

// --- Construction and assignment --------------------------------------------------------------

zString::zString() {
    useEmpty();
}

zString::zString(const char* s) {
    useEmpty();
    assign(s);
}

zString::zString(const char* s, unsigned long n) {
    useEmpty();
    assign(s, n);
}

zString::zString(const zString& o) {
    useEmpty();
    assign(o);
}

zString::zString(int n, char c) {
    useEmpty();
    assign(n, c);
}

// Converts first, then fits the digits to the width. With width 3, 12345 becomes 345; with width 5
// and fill '0', 42 becomes 00042.
zString::zString(unsigned long value, int width, char fill, int radix, bool keepLong) {
    useEmpty();
    char digits[66];
    const int length = toDigits(value, radix, digits);
    const long long w = width;
    // Widened to 64 bits so that the lowest int can be negated.
    const long long span = w < 0 ? -w : w;
    if (span == 0 || span == length) {
        assign(digits, static_cast<unsigned long>(length));
    } else if (length > span) {
        // Too long for the width: the last characters stay unless the whole text is wanted.
        if (keepLong)
            assign(digits, static_cast<unsigned long>(length));
        else
            assign(digits + length - span, static_cast<unsigned long>(span));
    } else {
        const int total = checkedLength(span);
        const int pad = total - length;
        ensureSpace(total, true, true);
        if (w < 0) {
            std::memcpy(m_text, digits, static_cast<std::size_t>(length));
            std::memset(m_text + length, fill, static_cast<std::size_t>(pad));
        } else if (digits[0] == '-' && fill == '0') {
            // Zeros go between the sign and the digits.
            m_text[0] = '-';
            // For -42 in radix -10 with width 6, pad is 3 and the result is -00042.
            std::memset(m_text + 1, '0', static_cast<std::size_t>(pad));
            std::memcpy(m_text + 1 + pad, digits + 1, static_cast<std::size_t>(length - 1));
        } else {
            std::memset(m_text, fill, static_cast<std::size_t>(pad));
            std::memcpy(m_text + pad, digits, static_cast<std::size_t>(length));
        }
        m_length = total;
        m_text[total] = 0;
    }
}

zString::~zString() {
    release();
}

// s must be a terminated text and not null, since strlen reads it.
zString& zString::assign(const char* s) {
    return assign(s, std::strlen(s));
}

zString& zString::assign(const char* s, unsigned long n) {
    // Tested before the cast, which could otherwise turn a huge n into a small or negative length.
    if (n > static_cast<unsigned long>(kMaxLength))
        throw std::bad_alloc();
    const int length = static_cast<int>(n);
    if (aliases(s)) {
        // The source lies in this string's own buffer, which is about to be emptied.
        zString copy(s, n);
        // The copy starts on the static buffer, so its own constructor does not come back to this
        // branch. This string then shares the copy's block.
        return assign(copy);
    }
    ensureSpace(length, true, true);
    // For length 0 ensureSpace has already emptied the string, and the static buffer it now uses
    // must not be written.
    if (length > 0) {
        std::memcpy(m_text, s, static_cast<std::size_t>(length));
        m_text[length] = 0;
        m_length = length;
    }
    return *this;
}

zString& zString::assign(const zString& o) {
    // Covers self-assignment and strings that already share a block. Releasing first could
    // otherwise free the very text about to be taken.
    if (o.m_text == m_text)
        return *this;
    release();
    // A source with no text is not shared even if it has reserved capacity; this string just stays
    // empty.
    if (o.m_length >= 1) {
        ++countOf(o.m_text);
        m_text = o.m_text;
        m_length = o.m_length;
        m_capacity = o.m_capacity;
    }
    return *this;
}

zString& zString::assign(int n, char c) {
    // A count below 1 leaves the string empty.
    ensureSpace(n, true, true);
    if (n > 0) {
        std::memset(m_text, c, static_cast<std::size_t>(n));
        m_text[n] = 0;
        m_length = n;
    }
    return *this;
}

// --- Access -----------------------------------------------------------------------------------

const char& zString::at(int i) const {
    if (i >= 0 && i < m_length)
        return m_text[i];
    return s_empty.text[0];
}

char& zString::at(int i) {
    if (i >= 0 && i < m_length) {
        // Asking for the present capacity keeps reserved room while unsharing. Use the returned
        // reference before the string is copied or edited, since a later copy would share the
        // block it points into.
        ensureSpace(m_capacity, true, false);
        return m_text[i];
    }
    // Cleared on each call, so an earlier stray write is not read back.
    s_scratch = 0;
    return s_scratch;
}

void zString::reserve(int n) {
    // Without unshare, an n of 0 or below returns at once and cannot empty the string.
    ensureSpace(n, false, false);
}

// --- Comparison -------------------------------------------------------------------------------

int zString::compare(const zString& s) const {
    // strcmp stops at the first zero byte, so characters after one do not count in a comparison.
    return std::strcmp(m_text, s.m_text);
}

int zString::compare(const char* s) const {
    return std::strcmp(m_text, s);
}

int zString::compare(int pos, int n, const zString& s) const {
    // A pos equal to the length points at the terminator, which is also an empty text.
    const char* from = pos >= 0 && pos <= m_length ? m_text + pos : s_empty.text;
    // The limit n applies to both sides: the first 3 characters of abcxyz compare equal to abcdef.
    return std::strncmp(from, s.m_text, static_cast<std::size_t>(n));
}

// --- Concatenation and appending --------------------------------------------------------------

zString zString::joined(const char* a, int na, const char* b, int nb) {
    // The result has its own block, so a and b may point into the same string.
    zString result;
    const int length = checkedLength(static_cast<long long>(na) + nb);
    result.ensureSpace(length, true, true);
    if (length > 0) {
        std::memcpy(result.m_text, a, static_cast<std::size_t>(na));
        std::memcpy(result.m_text + na, b, static_cast<std::size_t>(nb));
        result.m_text[length] = 0;
        result.m_length = length;
    }
    return result;
}

zString zString::operator+(const char* s) const {
    return joined(m_text, m_length, s, static_cast<int>(std::strlen(s)));
}

zString zString::operator+(const zString& s) const {
    return joined(m_text, m_length, s.m_text, s.m_length);
}

zString zString::operator+(char c) const {
    return joined(m_text, m_length, &c, 1);
}

zString zString::operator+(long value) const {
    char digits[66];
    // Radix -10 makes toDigits read the bits as a signed long again, which brings back the minus
    // sign.
    const int n = toDigits(static_cast<unsigned long>(value), -10, digits);
    return joined(m_text, m_length, digits, n);
}

zString zString::operator+(unsigned long value) const {
    char digits[66];
    const int n = toDigits(value, 10, digits);
    return joined(m_text, m_length, digits, n);
}

zString operator+(const char* s, const zString& z) {
    return zString(s) + z;
}

void zString::appendBytes(const char* p, int n) {
    if (n < 1)
        return;
    // This is the path taken when a string is appended to itself.
    if (aliases(p)) {
        // Growing may move or free the buffer the source lies in.
        zString copy(p, static_cast<unsigned long>(n));
        appendBytes(copy.m_text, n);
        return;
    }
    const int length = checkedLength(static_cast<long long>(m_length) + n);
    // Capacity grows to exactly the new length, so repeated appends allocate each time unless
    // reserve has made room beforehand.
    ensureSpace(length, true, false);
    std::memcpy(m_text + m_length, p, static_cast<std::size_t>(n));
    m_text[length] = 0;
    m_length = length;
}

zString& zString::append(const char* s) {
    appendBytes(s, checkedLength(static_cast<long long>(std::strlen(s))));
    return *this;
}

zString& zString::append(const zString& s) {
    appendBytes(s.m_text, s.m_length);
    return *this;
}

zString& zString::append(int n, char c) {
    if (n < 1)
        return *this;
    // Follows appendBytes step by step but needs no alias test, as the source is a single
    // character.
    const int length = checkedLength(static_cast<long long>(m_length) + n);
    ensureSpace(length, true, false);
    std::memset(m_text + m_length, c, static_cast<std::size_t>(n));
    m_text[length] = 0;
    m_length = length;
    return *this;
}

zString& zString::operator+=(char c) {
    appendBytes(&c, 1);
    return *this;
}

zString& zString::operator+=(long value) {
    char digits[66];
    // The first argument is just the array's address, so toDigits has filled the array by the time
    // appendBytes reads it, whatever the order of evaluation.
    appendBytes(digits, toDigits(static_cast<unsigned long>(value), -10, digits));
    return *this;
}

zString& zString::operator+=(unsigned long value) {
    char digits[66];
    appendBytes(digits, toDigits(value, 10, digits));
    return *this;
}

// --- Searching --------------------------------------------------------------------------------

int zString::find(char c, int pos) const {
    // A zero character is reported as not found, even where the text holds zero bytes.
    if (c == 0 || pos < 0 || pos >= m_length)
        return -1;
    const void* hit = std::memchr(m_text + pos, c, static_cast<std::size_t>(m_length - pos));
    return hit ? static_cast<int>(static_cast<const char*>(hit) - m_text) : -1;
}

int zString::findBytes(const char* s, int n, int pos) const {
    if (pos < 0 || pos >= m_length)
        return -1;
    // The empty text is found at pos itself, provided pos lies inside the text.
    if (n == 0)
        return pos;
    // The last start that leaves room for n characters is m_length - n. When n exceeds the length
    // this is negative and the loop does not run. In banana, ana searched from 2 is found at 3.
    for (int i = pos; i <= m_length - n; ++i)
        if (std::memcmp(m_text + i, s, static_cast<std::size_t>(n)) == 0)
            return i;
    return -1;
}

int zString::find(const char* s, int pos) const {
    return findBytes(s, static_cast<int>(std::strlen(s)), pos);
}

int zString::find(const zString& s, int pos) const {
    return findBytes(s.m_text, s.m_length, pos);
}

int zString::find_first_of(const char* set, int pos) const {
    if (pos < 0 || pos >= m_length || set[0] == 0)
        return -1;
    // Zero bytes are skipped because strchr would match them against the terminator of set.
    for (int i = pos; i < m_length; ++i)
        if (m_text[i] != 0 && std::strchr(set, m_text[i]))
            return i;
    return -1;
}

int zString::find_first_of(const zString& set, int pos) const {
    return find_first_of(set.m_text, pos);
}

int zString::rfind(char c, int pos) const {
    // An empty text gives last = -1, and a pos below -1 stays negative; either way the loop is
    // skipped.
    const int last = pos == -1 || pos >= m_length ? m_length - 1 : pos;
    for (int i = last; i >= 0; --i)
        if (m_text[i] == c)
            return i;
    return -1;
}

int zString::rfindBytes(const char* s, int n, int pos) const {
    const int last = pos == -1 || pos >= m_length ? m_length - 1 : pos;
    // The match has to end at or before last, so the search begins n - 1 characters earlier. In
    // banana, ana with pos 4 starts at 2 and is found at 1; with pos -1 it starts and matches at
    // 3.
    const long long start = static_cast<long long>(last) - n + 1;
    // A start before the text is never a position, not even for the empty text.
    if (start < 0)
        return -1;
    if (n == 0)
        return static_cast<int>(start);
    for (long long i = start; i >= 0; --i)
        if (std::memcmp(m_text + i, s, static_cast<std::size_t>(n)) == 0)
            return static_cast<int>(i);
    return -1;
}

int zString::rfind(const char* s, int pos) const {
    return rfindBytes(s, static_cast<int>(std::strlen(s)), pos);
}

int zString::rfind(const zString& s, int pos) const {
    return rfindBytes(s.m_text, s.m_length, pos);
}

int zString::find_last_of(const char* set, int pos) const {
    // Same choice of starting point as in rfind; the test below also covers an empty text.
    const int last = pos == -1 || pos >= m_length ? m_length - 1 : pos;
    if (set[0] == 0 || last < 0)
        return -1;
    for (int i = last; i >= 0; --i)
        if (m_text[i] != 0 && std::strchr(set, m_text[i]))
            return i;
    return -1;
}

int zString::find_last_of(const zString& set, int pos) const {
    return find_last_of(set.m_text, pos);
}

// --- Editing ----------------------------------------------------------------------------------

zString zString::substr(int pos, int n) const {
    if (pos < 0)
        pos = 0;
    if (pos >= m_length)
        return zString();
    const int rest = m_length - pos;
    const int take = n < 0 ? rest : std::min(n, rest);
    // The part is copied into a block of its own, even when it is the whole text.
    return zString(m_text + pos, static_cast<unsigned long>(take));
}

// Replaces n characters at pos by k characters: copied from src, or k copies of fill when src
// is null. Insertion is the case n = 0.
zString& zString::replaceWith(int pos, int n, int k, const char* src, char fill) {
    if (pos < 0 || pos > m_length)
        return *this;
    // Compared with the remaining length rather than through pos + n, which could overflow.
    if (n < 0 || n > m_length - pos)
        n = m_length - pos;
    if (k < 0)
        k = 0;
    if (src && k > 0 && aliases(src)) {
        // The source lies in the buffer about to be moved or reallocated.
        zString copy(src, static_cast<unsigned long>(k));
        return replaceWith(pos, n, k, copy.m_text, fill);
    }
    // The new length is computed from the clipped n, so it cannot fall below 0.
    const int length = checkedLength(static_cast<long long>(m_length) + k - n);
    ensureSpace(length, true, false);
    // Everything was removed and ensureSpace has put the string on the static buffer, so nothing
    // may be written.
    if (length < 1)
        return *this;
    const int tail = m_length - pos - n;
    // The tail moves before the new characters are written, or a longer replacement would
    // overwrite it. Source and target can overlap, hence memmove; the extra byte carries the
    // terminator. Putting WXYZ over 2 characters at 1 in abcdef moves def from 3 to 5 and gives
    // aWXYZdef.
    std::memmove(m_text + pos + k, m_text + pos + n, static_cast<std::size_t>(tail) + 1);
    if (src)
        std::memcpy(m_text + pos, src, static_cast<std::size_t>(k));
    else
        std::memset(m_text + pos, fill, static_cast<std::size_t>(k));
    m_length = length;
    return *this;
}

zString& zString::replace(int pos, int n, const zString& s) {
    return replaceWith(pos, n, s.m_length, s.m_text, 0);
}

zString& zString::replace(int pos, int n, int count, char c) {
    // The null source selects the fill character.
    return replaceWith(pos, n, count, nullptr, c);
}

zString& zString::insert(int pos, const char* s, int n) {
    // Returning here keeps a shared block shared; replaceWith would unshare it even with nothing
    // to insert.
    if (n < 1)
        return *this;
    return replaceWith(pos, 0, n, s, 0);
}

zString& zString::insert(int pos, const char* s) {
    return insert(pos, s, checkedLength(static_cast<long long>(std::strlen(s))));
}

zString& zString::insert(int pos, const zString& s, int start, int n) {
    // start and n are cut to the text of s: from hello, start 3 and n 10 insert lo. Passing the
    // string itself as s works, because replaceWith copies an aliased source.
    start = std::clamp(start, 0, s.m_length);
    const int rest = s.m_length - start;
    if (n < 0 || n > rest)
        n = rest;
    return insert(pos, s.m_text + start, n);
}

zString& zString::insert(int pos, int n, char c) {
    if (n < 1)
        return *this;
    return replaceWith(pos, 0, n, nullptr, c);
}

zString& zString::prepend(int n, char c) {
    return insert(0, n, c);
}

void zString::erase() {
    // Gives up the block together with any reserved capacity.
    release();
}

void zString::erase(int pos, int n) {
    // Unshares before the range is checked, so even a call that removes nothing leaves a non-empty
    // string with its own block.
    ensureSpace(m_length, true, false);
    // The end is taken from the unclipped pos: pos -2 with n 5 ends at 3 and removes the first 3
    // characters. The 64-bit sum cannot overflow.
    const long long reach = static_cast<long long>(pos) + n;
    const long long end = n == -1 || reach > m_length ? m_length : reach;
    const long long start = pos < 0 ? 0 : pos;
    if (end <= start)
        return;
    // The text may hold zero bytes: the new length is what remains, not a recount.
    std::memmove(m_text + start, m_text + end, static_cast<std::size_t>(m_length - end) + 1);
    m_length -= static_cast<int>(end - start);
}

zString& zString::toUpper() {
    // Characters are changed in place, so strings sharing the block must be split off first.
    ensureSpace(m_length, true, false);
    for (int i = 0; i < m_length; ++i)
        m_text[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(m_text[i])));
    return *this;
}

zString& zString::toLower() {
    // The conversion goes byte by byte and keeps the length. The cast to unsigned char is needed
    // because tolower is undefined for negative values other than EOF.
    ensureSpace(m_length, true, false);
    for (int i = 0; i < m_length; ++i)
        m_text[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(m_text[i])));
    return *this;
}
