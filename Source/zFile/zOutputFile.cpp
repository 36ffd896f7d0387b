/*
 * Writes text lines and arrays of fixed-size items to a file. Constructors settle only the path;
 * OpenFile gets the stream, its flags deciding how an existing file is treated, and each write
 * raises zError while there is none.
 */
#include "zOutputFile.h"

#include "zError.h"

zOutputFile::zOutputFile() = default;

zOutputFile::zOutputFile(zFSobject& base, const zString& path) : zFile(base, path) {}

zOutputFile::zOutputFile(const zOutputFile& other) : zFile(other) {}

zOutputFile::zOutputFile(const zString& path) : zFile(path) {}

zOutputFile::zOutputFile(zFSdir* dir, bool confirmOverwrite, std::vector<zString>* filters,
                         const zString* title, const zString* defaultName) {
    choose(dir, filters, title, defaultName, true, confirmOverwrite);
}

bool zOutputFile::OpenFile(bool binary, zOutputFlags flags) {
    if (m_stream)
        throw zError(zString("Attempt to open already opened file"), 0, __FILE__, __LINE__);
    return open(write, binary, flags);
}

namespace {

int writeItems(std::FILE* stream, const void* data, std::size_t size, int count) {
    if (!stream)
        throw zError(zString("Write to unopened file!"), 0, __FILE__, __LINE__);
    // Stops a negative count here, because the cast to size_t below would turn -1 into an enormous
    // item count.
    if (count <= 0)
        return 0;
    return static_cast<int>(std::fwrite(data, size, static_cast<std::size_t>(count), stream));
}

} // namespace

int zOutputFile::writeBytes(const void* data, int count) const {
    return writeItems(m_stream, data, 1, count);
}

int zOutputFile::writeWords(const unsigned short* data, int count) const {
    return writeItems(m_stream, data, sizeof *data, count);
}

int zOutputFile::writeLongs(const std::uint32_t* data, int count) const {
    return writeItems(m_stream, data, sizeof *data, count);
}

bool zOutputFile::writeLine(const zString& text) const {
    if (!m_stream)
        throw zError(zString("Attempt to write to closed file!"), 0, __FILE__, __LINE__);
    // The newline is attempted even when the text fails, and both must succeed for true. fputs
    // stops at the first zero byte, so text beyond one is not written.
    bool ok = std::fputs(text.c_str(), m_stream) >= 0;
    return std::fputc('\n', m_stream) != EOF && ok;
}
