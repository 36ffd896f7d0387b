/*
 * Stores what a failure reports and joins it into one line of text, leaving out the file part when
 * the source file pointer is null.
 */
#include "zError.h"

zError::zError(zString message) : zError(message, 0, "", 0) {}

zError::zError(zString message, long value, const char* sourceFile, unsigned long line)
    : m_message(message), m_value(value), m_sourceFile(sourceFile), m_line(line) {}

zString zError::text(const zString& prefix, bool alwaysValue) const {
    zString out;
    if (m_sourceFile) {
        // Paths may use either separator: '\' from drive-letter paths, '/' from ours.
        const char* name = m_sourceFile;
        // name ends just past the last separator: "a/b\c.cpp" gives "c.cpp", and a path without
        // separators stays whole.
        for (const char* p = m_sourceFile; *p; ++p)
            if (*p == '\\' || *p == '/')
                name = p + 1;
        out += name;
        out += ':';
        out += m_line;
        out += ' ';
    }
    out += prefix;
    out += m_message;
    if (m_value != 0 || alwaysValue) {
        out += ", value = ";
        out += m_value;
    }
    return out;
}
