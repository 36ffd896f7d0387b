#pragma once
// The library's one string type: a byte string in a reference-counted buffer with
// copy-on-write.
//
// Copying a string shares its buffer (one count increment); every operation that writes first
// gives the string a buffer of its own. Positions are int character indices from 0, and every
// search answers -1 when nothing is found. Counts are plain integers: strings and the buffers
// they share belong to one thread.
//
// A buffer is one block from zApp::malloc: a 32-bit count followed by the text and its
// terminator. Every string of capacity 0 points at one static empty buffer that is never
// counted, written or freed, so empty strings cost no allocation.

class zString {
public:
    zString();
    zString(const char* s);
    zString(const char* s, unsigned long n);
    zString(const zString& o);
    zString(int n, char c);
    // The value as text in the given radix (2 to 36; other radixes give no digits). A negative
    // radix converts the value as a signed long, with a '-' only in base 10; a radix above 10
    // gives upper-case letters. A width above 0 right-aligns in that many characters, below 0
    // left-aligns; a text longer than the width keeps only its last characters unless keepLong.
    zString(unsigned long value, int width, char fill, int radix, bool keepLong);
    ~zString();

    zString& assign(const char* s);
    zString& assign(const char* s, unsigned long n);
    zString& assign(const zString& o);
    zString& assign(int n, char c);
    zString& operator=(const zString& o) { return assign(o); }
    zString& operator=(const char* s) { return assign(s); }
    zString& operator=(char c) { return assign(&c, 1); }

    int size() const { return m_length; }
    int length() const { return m_length; }
    bool empty() const { return m_length == 0; }
    const char* c_str() const { return m_text; }
    operator const char*() const { return m_text; }

    // Outside 0 .. length - 1 these answer a zero character.
    const char& at(int i) const;
    const char& operator[](int i) const { return at(i); }
    // The string takes a buffer of its own first. Outside 0 .. length - 1 these answer a
    // scratch character, so that a write through it changes no string.
    char& at(int i);
    char& operator[](int i) { return at(i); }

    // Makes the capacity at least n, keeping the text; a shared buffer that is large enough
    // stays shared.
    void reserve(int n);

    int compare(const zString& s) const;
    int compare(const char* s) const;
    // Compares at most n characters of the text from pos with s; a pos outside the text
    // compares the empty text.
    int compare(int pos, int n, const zString& s) const;

    bool operator==(const zString& s) const { return compare(s) == 0; }
    bool operator!=(const zString& s) const { return compare(s) != 0; }
    bool operator<(const zString& s) const { return compare(s) < 0; }
    bool operator<=(const zString& s) const { return compare(s) <= 0; }
    bool operator>(const zString& s) const { return compare(s) > 0; }
    bool operator>=(const zString& s) const { return compare(s) >= 0; }
    bool operator==(const char* s) const { return compare(s) == 0; }
    bool operator!=(const char* s) const { return compare(s) != 0; }
    bool operator<(const char* s) const { return compare(s) < 0; }
    bool operator<=(const char* s) const { return compare(s) <= 0; }
    bool operator>(const char* s) const { return compare(s) > 0; }
    bool operator>=(const char* s) const { return compare(s) >= 0; }

    zString operator+(const char* s) const;
    zString operator+(const zString& s) const;
    zString operator+(char c) const;
    // Numbers are appended in decimal; signed values with a leading '-' when negative.
    zString operator+(int value) const { return *this + static_cast<long>(value); }
    zString operator+(long value) const;
    zString operator+(unsigned long value) const;
    zString operator+(unsigned int value) const {
        return *this + static_cast<unsigned long>(value);
    }

    // Appending nothing leaves the string untouched, not even unshared.
    zString& append(const char* s);
    zString& append(const zString& s);
    zString& append(int n, char c);
    zString& operator+=(char c);
    zString& operator+=(const char* s) { return append(s); }
    zString& operator+=(const zString& s) { return append(s); }
    zString& operator+=(long value);
    zString& operator+=(unsigned long value);
    zString& operator+=(int value) { return *this += static_cast<long>(value); }
    zString& operator+=(unsigned int value) { return *this += static_cast<unsigned long>(value); }

    // Forward searches from pos; -1 when pos lies outside 0 .. length - 1.
    int find(char c, int pos = 0) const;
    int find(const char* s, int pos = 0) const;
    int find(const zString& s, int pos = 0) const;
    int find_first_of(char c, int pos = 0) const { return find(c, pos); }
    int find_first_of(const char* set, int pos = 0) const;
    int find_first_of(const zString& set, int pos = 0) const;
    // Backward searches from pos, or from the end when pos is -1 or beyond the text; a match
    // may end on the character at pos.
    int rfind(char c, int pos = -1) const;
    int rfind(const char* s, int pos = -1) const;
    int rfind(const zString& s, int pos = -1) const;
    int find_last_of(const char* set, int pos = -1) const;
    int find_last_of(const zString& set, int pos = -1) const;

    // At most n characters from pos, all the rest when n < 0; a negative pos counts from 0.
    zString substr(int pos, int n = -1) const;
    // Replaces n characters at pos (to the end when n < 0); a pos outside 0 .. length changes
    // nothing.
    zString& replace(int pos, int n, const zString& s);
    zString& replace(int pos, int n, int count, char c);
    // Inserts at pos; a pos outside 0 .. length, or nothing to insert, changes nothing.
    zString& insert(int pos, const char* s, int n);
    zString& insert(int pos, const char* s);
    // The n characters of s from start (all the rest when n < 0), cut to s's text.
    zString& insert(int pos, const zString& s, int start, int n);
    zString& insert(int pos, int n, char c);
    zString& prepend(int n, char c);
    // Empty, on the shared empty buffer.
    void erase();
    // Removes n characters from pos (to the end when n is -1); a negative pos counts from 0.
    void erase(int pos, int n);
    zString& toUpper();
    zString& toLower();

private:
    void ensureSpace(int needed, bool unshare, bool discard);
    void release();
    void useEmpty();
    bool aliases(const char* p) const;
    void appendBytes(const char* p, int n);
    zString& replaceWith(int pos, int n, int k, const char* src, char fill);
    int findBytes(const char* s, int n, int pos) const;
    int rfindBytes(const char* s, int n, int pos) const;
    static zString joined(const char* a, int na, const char* b, int nb);

    char* m_text;
    int m_length;
    int m_capacity;
};

zString operator+(const char* s, const zString& z);

// With a text on the left. An ordering would otherwise convert z to its text pointer and
// compare addresses (C++20 turns only == and != around to the members).
inline bool operator==(const char* s, const zString& z) {
    return z.compare(s) == 0;
}
inline bool operator!=(const char* s, const zString& z) {
    return z.compare(s) != 0;
}
inline bool operator<(const char* s, const zString& z) {
    return z.compare(s) > 0;
}
inline bool operator<=(const char* s, const zString& z) {
    return z.compare(s) >= 0;
}
inline bool operator>(const char* s, const zString& z) {
    return z.compare(s) < 0;
}
inline bool operator>=(const char* s, const zString& z) {
    return z.compare(s) <= 0;
}
