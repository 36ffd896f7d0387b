#pragma once
// The one failure type of the library and the game: a message, a value that qualifies it (a
// platform error code, an index, a size; 0 when there is none) and the source file and line
// that raised it. Thrown by value, caught by reference.
#include "zString.h"

class zError {
public:
    zError(zString message);
    // sourceFile names a static text (a full path is fine); it is neither copied nor freed.
    zError(zString message, long value, const char* sourceFile, unsigned long line);
    zError(const zError&) = default;
    zError& operator=(const zError&) = default;
    ~zError() = default;

    // "file:line " (the file's name without its folders), then prefix and message, then
    // ", value = " and the value when it is not 0 or alwaysValue is set.
    zString text(const zString& prefix, bool alwaysValue) const;

    const zString& getMessage() const { return m_message; }
    long getValue() const { return m_value; }
    const char* getSourceFile() const { return m_sourceFile; }
    unsigned long getLine() const { return m_line; }

private:
    zString m_message;
    long m_value;
    const char* m_sourceFile;
    unsigned long m_line;
};
