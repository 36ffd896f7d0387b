/*
 * Represents a volume by its name and builds the root directory from it on demand. The root object
 * belongs to one disk, so copies start without it and assignment drops it. A pointer from
 * getRoot() therefore lasts until the disk is assigned to or destroyed.
 */
#include "zFSdisk.h"

#include "plat/error.h"
#include "plat/fs.h"
#include "zError.h"
#include "zFSdir.h"

zFSdisk::zFSdisk() = default;

zFSdisk::zFSdisk(const zString& volume) : m_volume(volume) {}

zFSdisk::zFSdisk(const zFSdisk& other) : m_volume(other.m_volume) {}

zFSdisk& zFSdisk::operator=(const zFSdisk& other) {
    if (this != &other) {
        m_volume = other.m_volume;
        delete m_root;
        m_root = nullptr;
    }
    return *this;
}

zFSdisk::~zFSdisk() {
    delete m_root;
}

bool zFSdisk::isUNC() const {
    return m_volume.length() > 2 && m_volume[0] == '\\' && m_volume[1] == '\\';
}

bool zFSdisk::isCDrom() const {
    zString root = m_volume;
    root += isUNC() ? zFSobject::getPathSep() : zFSobject::getDriveSep();
    return plat::driveType(root.c_str()) == plat::DriveType::CdRom;
}

zFSdir* zFSdisk::getRoot() {
    if (!m_root) {
        zString root = m_volume;
        // "C" becomes "C:\", since a bare "C" would be parsed as a relative path.
        root += isUNC() ? zFSobject::getPathSep() : zFSobject::getDriveSep();
        m_root = new zFSdir(root);
    }
    return m_root;
}

std::vector<zFSdisk>* zFSdisk::getMountedDisks() {
    std::uint32_t drives = plat::logicalDrives();
    if (drives == 0)
        throw zError(zString("Failure getting system drives!"),
                     static_cast<long>(plat::lastError()), __FILE__, __LINE__);
    auto* disks = new std::vector<zFSdisk>;
    for (int bit = 0; bit < 26; ++bit) {
        // Bit 0 stands for A, so a mask of 5 gives the disks A and C.
        if (drives & (1u << bit))
            disks->push_back(zFSdisk(zString(1, static_cast<char>('A' + bit))));
    }
    return disks;
}

void zFSdisk::destroyDiskVector(std::vector<zFSdisk>* disks) {
    delete disks;
}
