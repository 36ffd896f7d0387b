/*
 * Finds, opens, reads and measures an input file. Construction settles only the path, by search,
 * dialog or copy; OpenFile then gets the stream, without which the reads raise zError. Reading and
 * measuring share that stream, so the size query puts the position back afterwards.
 */
#include "zInputFile.h"

#include <cstring>

#include "zError.h"
#include "zFSdir.h"

zInputFile::zInputFile() = default;

zInputFile::zInputFile(zFSobject& base, const zString& path) : zFile(base, path) {}

zInputFile::zInputFile(zFile& file) : zFile(file) {}

zInputFile::zInputFile(const zInputFile& other) : zFile(other) {}

zInputFile::zInputFile(const zString& path) {
    if (isAbsolutePath(path)) {
        parse(nullptr, path);
        return;
    }
    std::vector<zFSdir> dirs = searchDirectories();
    for (zFSdir& dir : dirs) {
        try {
            zInputFile candidate(dir, path);
            if (candidate.exists()) {
                zFSobject::operator=(candidate);
                return;
            }
        } catch (const zError&) {
            // A name that cannot be made in this directory may still be found in the next.
        }
    }
    // Outside the try, so a name that cannot be made in the first directory raises its error to
    // the caller; front() needs a non-empty list.
    zFSobject::operator=(zInputFile(dirs.front(), path));
}

zInputFile::zInputFile(zFSdir* dir, std::vector<zString>* filters, const zString* title,
                       const zString* defaultName) {
    choose(dir, filters, title, defaultName, false, false);
}

bool zInputFile::OpenFile(bool binary) {
    if (m_stream)
        throw zError(zString("Attempt to open an opened file!"), 0, __FILE__, __LINE__);
    return open(read, binary, replace);
}

namespace {

void requireOpen(std::FILE* stream) {
    if (!stream)
        throw zError(zString("Attempt to access closed file"), 0, __FILE__, __LINE__);
}

int readItems(std::FILE* stream, void* buffer, std::size_t size, int count) {
    requireOpen(stream);
    if (count <= 0)
        return 0;
    // With 10 bytes left, a request for 4 longs answers 2; the odd 2 bytes are consumed but not
    // counted.
    return static_cast<int>(std::fread(buffer, size, static_cast<std::size_t>(count), stream));
}

} // namespace

int zInputFile::readBytes(void* buffer, int count) const {
    return readItems(m_stream, buffer, 1, count);
}

int zInputFile::readWords(unsigned short* buffer, int count) const {
    return readItems(m_stream, buffer, sizeof *buffer, count);
}

int zInputFile::readLongs(std::uint32_t* buffer, int count) const {
    return readItems(m_stream, buffer, sizeof *buffer, count);
}

// A blank line also comes back empty; atEOF tells it from the end.
zString zInputFile::readLine() {
    requireOpen(m_stream);
    char line[1024];
    if (!std::fgets(line, sizeof line, m_stream))
        return zString();
    std::size_t n = std::strlen(line);
    // A piece of an overlong line, or a last line without a newline, has nothing to strip.
    if (n > 0 && line[n - 1] == '\n')
        line[--n] = '\0';
    return zString(line, n);
}

bool zInputFile::atEOF() const {
    return !m_stream || std::feof(m_stream) != 0;
}

unsigned long zInputFile::getFileSize() {
    if (!m_stream) {
        // Binary mode keeps the size in bytes as stored. The nested call finds the stream open, so
        // it recurses only once.
        if (!open(read, true, replace))
            return 0;
        unsigned long size = getFileSize();
        close();
        return size;
    }
    long at = std::ftell(m_stream);
    if (at < 0 || std::fseek(m_stream, 0, SEEK_END) != 0)
        return 0;
    long end = std::ftell(m_stream);
    std::fseek(m_stream, at, SEEK_SET);
    return end < 0 ? 0 : static_cast<unsigned long>(end);
}
