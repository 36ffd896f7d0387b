/*
 * Opens, positions, closes, removes and renames one file through a C stream, and lets the user
 * pick a file in a dialog. The object is a path first: it has a stream only between a successful
 * open() and the next close(), and assignment or destruction closes it too. Opening twice or
 * positioning without a stream throws, whereas a file that cannot be opened or a failed seek comes
 * back as false. remove() and rename() refuse to work while the stream is open.
 */
#include "zFile.h"

#include <cstring>

#include "plat/error.h"
#include "plat/filedialog.h"
#include "plat/fs.h"
#include "zApp.h"
#include "zError.h"
#include "zFSdir.h"

zFile::zFile() = default;

zFile::zFile(const zFile& other) : zFSobject(other) {}

zFile::zFile(const zString& path) : zFSobject(path) {}

zFile::zFile(zFSobject& base, const zString& path) : zFSobject(base, path) {}

zFile& zFile::operator=(const zFile& other) {
    if (this != &other) {
        // Closing comes before the path changes, so an open stream does not end up under another
        // file's path.
        close();
        zFSobject::operator=(other);
    }
    return *this;
}

zFile::~zFile() {
    close();
}

bool zFile::open(access a, bool binary, zOutputFlags flags) {
    if (m_stream)
        throw zError(zString("Attempt to open a file twice!"), 0, __FILE__, __LINE__);
    if (a != read && a != write && a != readWrite)
        throw zError(zString("Invalid file open type."), a, __FILE__, __LINE__);

    zString mode;
    if (a == read) {
        mode = "r";
    } else {
        // For a binary readWrite, append gives "a+b", createNew "w+b" and replace "r+b". Plain
        // reading ignores the flags.
        if (flags == append) {
            mode = "a";
        } else if (flags == createNew) {
            // Checked before opening, because mode "w" would empty a file that is there.
            if (exists())
                return false;
            mode = "w";
        } else {
            // Reading and writing updates a file that is there instead of emptying it.
            mode = a == readWrite ? "r" : "w";
        }
        if (a == readWrite)
            mode += '+';
    }
    mode += binary ? 'b' : 't';
    m_stream = plat::openFile(getFullPath().c_str(), mode.c_str());
    // Only a missing file leads to the second try; after any other failure "w+" could empty a file
    // that exists.
    if (!m_stream && a == readWrite && flags == replace &&
        plat::lastError() == plat::Error::FileNotFound) {
        // A missing file is created.
        mode = binary ? "w+b" : "w+t";
        m_stream = plat::openFile(getFullPath().c_str(), mode.c_str());
    }
    return m_stream != nullptr;
}

bool zFile::close() {
    if (!m_stream)
        return false;
    int result = std::fclose(m_stream);
    // Cleared even when fclose fails, since the stream may not be used after that call either way.
    m_stream = nullptr;
    return result == 0;
}

long zFile::getCurrentPosition() const {
    if (!m_stream)
        throw zError(zString("Access unopened file!"), 0, __FILE__, __LINE__);
    return std::ftell(m_stream);
}

bool zFile::seekFrom(long offset, zSeekPos origin) {
    if (!m_stream)
        throw zError(zString("Access unopened file!"), 0, __FILE__, __LINE__);
    int whence;
    switch (origin) {
    case fromStart:
        whence = SEEK_SET;
        break;
    case fromCurrent:
        whence = SEEK_CUR;
        break;
    case fromEnd:
        whence = SEEK_END;
        break;
    default:
        throw zError(zString("Bad seek position argument"), origin, __FILE__, __LINE__);
    }
    return std::fseek(m_stream, offset, whence) == 0;
}

bool zFile::remove() {
    if (m_stream)
        return false;
    return plat::removeFile(getFullPath().c_str());
}

bool zFile::rename(const zString& newName) {
    if (m_stream)
        return false;
    // A relative newName is taken against this file's directory. From C:\a\x.obl, "y.obl" passes,
    // while "sub\y.obl" has the directory path "a\sub" and is refused.
    zFile target(*this, newName);
    if (target.m_volume != m_volume || target.m_dirPath != m_dirPath || target.exists())
        return false;
    if (!plat::renameFile(getFullPath().c_str(), target.getFullPath().c_str()))
        return false;
    m_name = target.m_name;
    // Drops the cached full path, which still ends in the old name.
    init();
    return true;
}

void* zFile::transFilters(std::vector<zString>* filters) {
    // The written zero after the pattern and the literal's own terminator form the double zero
    // that ends a filter list; sizeof counts both.
    static const char allFiles[] = "All Files\0*.*\0";
    if (!filters || filters->empty()) {
        void* buffer = zApp::malloc(sizeof allFiles);
        if (buffer)
            std::memcpy(buffer, allFiles, sizeof allFiles);
        return buffer;
    }
    // Each "description|pattern" becomes "description\0pattern\0"; the '|' turns into the
    // zero that ends the description, so an entry keeps its length plus one.
    int size = 1;
    // "Objects|*.obl" has 13 characters and takes 14 bytes, or 15 with the list's final zero.
    // Entries without '|' are skipped here and in the copying loop alike, so the size fits.
    for (const zString& entry : *filters) {
        if (entry.find('|', 0) >= 0)
            size += entry.length() + 1;
    }
    auto* buffer = static_cast<char*>(zApp::malloc(size));
    if (!buffer)
        return nullptr;
    char* at = buffer;
    for (const zString& entry : *filters) {
        int bar = entry.find('|', 0);
        if (bar < 0)
            continue;
        // The extra byte copies the entry's terminator, which becomes the zero after the pattern.
        std::memcpy(at, entry.c_str(), static_cast<std::size_t>(entry.length()) + 1);
        at[bar] = '\0';
        at += entry.length() + 1;
    }
    *at = '\0';
    return buffer;
}

void zFile::choose(zFSdir* dir, std::vector<zString>* filters, const zString* title,
                   const zString* defaultName, bool save, bool confirmOverwrite) {
    plat::FileDialogParams params;
    if (dir) {
        params.initialDir = dir->getFullPath().c_str();
    } else {
        zFSdir appDir = searchDirectories().front();
        params.initialDir = appDir.getFullPath().c_str();
    }
    void* filterBuffer = transFilters(filters);
    params.filter = static_cast<const char*>(filterBuffer);
    params.filterIndex = 1;
    params.maxFile = 260;
    if (defaultName)
        params.file = defaultName->c_str();
    if (title)
        params.title = title->c_str();
    // NoChangeDir keeps the dialog from moving the working directory, which searchDirectories()
    // falls back on for relative names.
    params.flags =
        plat::FileFlag::HideReadOnly | plat::FileFlag::NoChangeDir | plat::FileFlag::PathMustExist;
    if (!save)
        params.flags |= plat::FileFlag::FileMustExist;
    else if (confirmOverwrite)
        params.flags |= plat::FileFlag::OverwritePrompt;
    const bool chosen = save ? plat::getSaveFileName(params) : plat::getOpenFileName(params);
    // The dialog reads the filter from this buffer, so it is freed only after the call, yet before
    // the throw that would skip it.
    zApp::free(filterBuffer);
    // Cancelling also ends here, before parse(), so the object keeps the path it had.
    if (!chosen)
        throw zError(zString("No File selected"), static_cast<long>(plat::fileDialogError()),
                     __FILE__, __LINE__);
    parse(nullptr, zString(params.file.c_str()));
}
