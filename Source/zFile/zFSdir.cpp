/*
 * Looks up, lists, creates and removes directories on top of the path handling in zFSobject.
 * Listing yields heap objects, a zFSdir for a directory and a zFile for anything else, built with
 * this directory as their base; removeDir() relies on that pairing when it casts the entries.
 * Creation climbs to the nearest existing ancestor and makes directories on the way back, while
 * removal empties the directory first and takes the directory itself last.
 */
#include "zFSdir.h"

#include "plat/fs.h"
#include "zFile.h"
#include "zFSdisk.h"

zFSdir::zFSdir() = default;

zFSdir::zFSdir(const zString& path) {
    if (isAbsolutePath(path)) {
        parse(nullptr, path);
        return;
    }
    std::vector<zFSdir> dirs = searchDirectories();
    for (zFSdir& dir : dirs) {
        zFSdir candidate(dir, path);
        if (candidate.exists()) {
            zFSobject::operator=(candidate);
            return;
        }
    }
    zFSobject::operator=(zFSdir(dirs.front(), path));
}

zFSdir::zFSdir(const zFSdir& other) : zFSobject(other) {}

zFSdir::zFSdir(zFSobject& base, const zString& path) : zFSobject(base, path) {}

zFSdir::zFSdir(zFile* file) {
    zFSdir* holder = file->getParent();
    if (holder)
        zFSobject::operator=(*holder);
}

zFSdir::zFSdir(zFSdisk* disk) {
    // The volume must be set before init(), which derives the UNC flag from it.
    m_volume = disk->getVolumeName();
    init();
}

zFSdir& zFSdir::operator=(const zFSdir& other) {
    zFSobject::operator=(other);
    return *this;
}

std::vector<zFSobject*>* zFSdir::getContents(const zString* pattern) {
    zString search = getFullPath();
    search += getPathSep();
    search += (pattern && !pattern->empty()) ? *pattern : zString("*.*");

    auto* contents = new std::vector<zFSobject*>;
    std::vector<plat::DirEntry> entries;
    // A failed search gives an empty vector, not null, so callers can loop over the result
    // directly.
    if (!plat::findFiles(search.c_str(), entries))
        return contents;
    for (const plat::DirEntry& e : entries) {
        zString name(e.name.c_str());
        if (e.isDirectory)
            contents->push_back(new zFSdir(*this, name));
        else
            contents->push_back(new zFile(*this, name));
    }
    return contents;
}

void zFSdir::destroyContentsVector(std::vector<zFSobject*>* contents) {
    if (!contents)
        return;
    for (auto it = contents->rbegin(); it != contents->rend(); ++it)
        delete *it;
    delete contents;
}

bool zFSdir::createIfNeeded() {
    if (exists())
        return true;
    // With only C:\a present, C:\a\b\c recurses up to a, then makes b and then c.
    if (!isRoot()) {
        zFSdir* parent = getParent();
        if (!parent || !parent->createIfNeeded())
            return false;
    }
    return plat::makeDirectory(getFullPath().c_str());
}

namespace {

bool isLink(zFSobject& entry) {
    plat::FileStatus status;
    return plat::fileStatus(entry.getFullPath().c_str(), status) && status.isLink;
}

} // namespace

bool zFSdir::removeDir(bool recursive) {
    if (!exists())
        return true;
    std::vector<zFSobject*>* contents = getContents(nullptr);
    bool ok = true;
    for (zFSobject* entry : *contents) {
        const zString& name = entry->getName();
        // These entries name the directory itself and its parent, so recursing into them would
        // leave the tree or never end.
        if (name == "." || name == "..")
            continue;
        if (!recursive)
            ok = false;
        else if (entry->isDir() && isLink(*entry))
            ok = plat::removeFile(entry->getFullPath().c_str()); // the link, never what it leads to
        else if (entry->isDir())
            ok = static_cast<zFSdir*>(entry)->removeDir(true);
        else
            ok = static_cast<zFile*>(entry)->remove();
        // The first failure stops the loop; entries removed before it stay removed, and the
        // directory itself is kept.
        if (!ok)
            break;
    }
    destroyContentsVector(contents);
    return ok && plat::removeDirectory(getFullPath().c_str());
}
