/*
 * Splits path text into a volume, a directory path and a last name, and puts these back together
 * as full paths, parents and disks. Constructors that take a path go through parse(), where
 * parseNodes() settles the volume and gathers the nodes, and buildUpPath() joins them into the two
 * remaining path fields. The full path, parent and disk are made on first request, cached, and
 * owned by the object until init() or the destructor deletes them.
 */
#include "zFSobject.h"

#include "plat/fs.h"
#include "zApp.h"
#include "zError.h"
#include "zFSdir.h"
#include "zFSdisk.h"

namespace {

bool isSlash(char c) {
    return c == '\\' || c == '/';
}

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

} // namespace

zFSobject::zFSobject() = default;

zFSobject::zFSobject(const zFSobject& other)
    : m_unc(other.m_unc), m_volume(other.m_volume), m_dirPath(other.m_dirPath),
      m_name(other.m_name) {}

zFSobject::zFSobject(const zString& path) {
    if (isAbsolutePath(path)) {
        parse(nullptr, path);
    } else {
        zFSdir base = searchDirectories().front();
        parse(&base, path);
    }
}

zFSobject::zFSobject(zFSobject& base, const zString& path) {
    if (isAbsolutePath(path))
        parse(nullptr, path);
    else if (base.isDir())
        parse(static_cast<zFSdir*>(&base), path);
    else
        parse(base.getParent(), path);
}

zFSobject& zFSobject::operator=(const zFSobject& other) {
    if (this != &other) {
        m_unc = other.m_unc;
        m_volume = other.m_volume;
        m_dirPath = other.m_dirPath;
        m_name = other.m_name;
        // Comes last because other may be this object's own parent, which init() deletes.
        init();
    }
    return *this;
}

zFSobject::~zFSobject() {
    delete m_parent;
    delete m_disk;
    delete m_fullPath;
}

void zFSobject::init() {
    delete m_parent;
    delete m_disk;
    delete m_fullPath;
    m_parent = nullptr;
    m_disk = nullptr;
    m_fullPath = nullptr;
    const char* v = m_volume.c_str();
    m_unc = m_volume.length() > 2 && v[0] == '\\' && v[1] == '\\';
}

void zFSobject::parse(zFSdir* base, const zString& path) {
    std::vector<zString> nodes;
    parseNodes(base, path, nodes);
    buildUpPath(nodes);
}

void zFSobject::parseNodes(zFSdir* base, const zString& path, std::vector<zString>& nodes) {
    zString work;
    bool volumeFound = false;
    if (base && !isAbsolutePath(path)) {
        m_volume = base->m_volume;
        m_unc = base->m_unc;
        volumeFound = true;
        // With base C:\games\slot, "x.obl" becomes "games/slot/x.obl", while "\x.obl" stays as it
        // is; both end up on volume C.
        if (path.empty() || !isSlash(path[0])) {
            work = base->m_dirPath;
            if (!work.empty())
                work += '/';
            work += base->m_name;
            work += '/';
        }
    }
    work += path;
    // One kind of separator is enough for the loop below. "C:\games\x.obl" turns into
    // "C//games/x.obl", whose empty node is skipped, leaving volume C and the nodes games and
    // x.obl.
    for (int i = 0; i < work.length(); ++i) {
        if (work[i] == '\\' || work[i] == ':')
            work[i] = '/';
    }
    if (!volumeFound) {
        m_volume.erase();
        m_unc = work.length() >= 2 && work[0] == '/' && work[1] == '/';
    }

    // Takes one node as (part of) the volume; answers false when the volume was complete.
    auto takeVolume = [&](const zString& node) {
        if (volumeFound)
            return false;
        // A share name needs two nodes: from "//srv/share/a" the first gives "\\srv", the second
        // completes "\\srv\share", and a becomes an ordinary node.
        if (m_unc && m_volume.empty()) {
            m_volume = zString("\\\\") + node;
        } else if (m_unc) {
            m_volume += '\\';
            m_volume += node;
            volumeFound = true;
        } else {
            m_volume = node;
            volumeFound = true;
        }
        return true;
    };

    int start = 0;
    for (int slash = work.find('/', 0); slash >= 0; slash = work.find('/', start)) {
        zString node = work.substr(start, slash - start);
        start = slash + 1;
        if (node.empty() || node == ".")
            continue;
        if (node == "..") {
            // A path cannot climb above its volume: "games/../x" drops games and leaves x, but one
            // more ".." would end here.
            if (nodes.empty())
                throw zError(zString("Bad File system path!"), 0, __FILE__, __LINE__);
            nodes.pop_back();
            continue;
        }
        if (!takeVolume(node))
            nodes.push_back(node);
    }
    // Dots are resolved only in front of a separator. A final "." or ".." stays a node, and
    // zFSdir::removeDir() needs that to recognise such entries by name.
    zString last = work.substr(start, -1);
    if (!last.empty()) {
        // "\\srv" on its own lacks the share that completes a volume.
        if (!volumeFound && m_unc && m_volume.empty())
            throw zError(zString("Malformed UNC file path"), 0, __FILE__, __LINE__);
        if (!takeVolume(last))
            nodes.push_back(last);
    }
}

void zFSobject::buildUpPath(std::vector<zString>& nodes) {
    m_dirPath.erase();
    m_name.erase();
    // No nodes means the volume root, which has neither a directory path nor a name.
    if (nodes.empty())
        return;
    // The nodes games, slot and x.obl give the directory path "games\slot" and the name "x.obl".
    m_name = nodes.back();
    for (std::size_t i = 0; i + 1 < nodes.size(); ++i) {
        if (i > 0)
            m_dirPath += '\\';
        m_dirPath += nodes[i];
    }
}

// Returns at least one directory, which callers rely on when they take front().
std::vector<zFSdir> zFSobject::searchDirectories() {
    zApp* app = zApp::getCurrentApp();
    if (app && !app->getFileSearchPath().empty())
        return app->getFileSearchPath();
    // The working directory has to be absolute, since for a relative one the zFSdir constructor
    // would call this function again.
    return {zFSdir(zString(plat::currentDirectory().c_str()))};
}

const zString& zFSobject::getFullPath() {
    if (!m_fullPath) {
        zString full = m_volume;
        full += m_unc ? getPathSep() : getDriveSep();
        if (!m_dirPath.empty()) {
            full += m_dirPath;
            full += getPathSep();
        }
        full += m_name;
        m_fullPath = new zString(full);
    }
    return *m_fullPath;
}

zFSdir* zFSobject::getParent() {
    // Only directories get null here; a file directly under its volume gets the volume root, a
    // zFSdir with an empty name.
    if (!m_parent && !(isDir() && m_dirPath.empty())) {
        // The parent is this object's directory path, split once more.
        auto* parent = new zFSdir;
        parent->m_volume = m_volume;
        // For "games\slot" the cut is 5, giving directory path "games" and name "slot"; "games"
        // has no separator, so all of it becomes the name.
        int cut = m_dirPath.rfind('\\', -1);
        if (cut < 0) {
            parent->m_name = m_dirPath;
        } else {
            parent->m_dirPath = m_dirPath.substr(0, cut);
            parent->m_name = m_dirPath.substr(cut + 1, -1);
        }
        // Sets the parent's UNC flag, without which getFullPath() would put a drive separator
        // after a share name.
        parent->init();
        m_parent = parent;
    }
    return m_parent;
}

zFSdisk* zFSobject::getDisk() {
    if (!m_disk)
        m_disk = new zFSdisk(m_volume);
    return m_disk;
}

zFSdir* zFSobject::getRootDir() {
    return getDisk()->getRoot();
}

bool zFSobject::exists() {
    // A volume root has no name and so is reported as not existing.
    if (m_name.empty())
        return false;
    plat::FileStatus status;
    if (!plat::fileStatus(getFullPath().c_str(), status))
        return false;
    return isDir() ? status.isDirectory : status.isRegular;
}

bool zFSobject::wildCardMatch(const zString& pattern) const {
    return wildCardMatch(m_name, pattern);
}

bool zFSobject::wildCardMatch(const zString& name, const zString& pattern) {
    return plat::wildCardMatch(std::string(name.c_str(), name.length()),
                               std::string(pattern.c_str(), pattern.length()));
}

bool zFSobject::isAbsolutePath(const zString& path) {
    if (path.length() < 3)
        return false;
    // A drive path may use either slash, but a share needs two backslashes; "C:x" and "//srv/a"
    // count as relative.
    if (isLetter(path[0]) && path[1] == ':' && isSlash(path[2]))
        return true;
    return path[0] == '\\' && path[1] == '\\';
}

const zString& zFSobject::getDriveSep() {
    static const zString sep(":\\");
    return sep;
}

const zString& zFSobject::getPathSep() {
    static const zString sep("\\");
    return sep;
}

const zString& zFSobject::getTextEOL() {
    static const zString eol("\r\n");
    return eol;
}
