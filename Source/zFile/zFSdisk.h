#pragma once
// A volume: a drive letter ("C") or a network share ("\\server\share").
#include <vector>

#include "zAlloc.h"
#include "zString.h"

class zFSdir;

class zFSdisk {
public:
    Z_ALLOCATOR

    zFSdisk();
    zFSdisk(const zFSdisk& other);
    zFSdisk& operator=(const zFSdisk& other);
    ~zFSdisk();

    const zString& getVolumeName() const { return m_volume; }
    bool isUNC() const;
    bool isCDrom() const;
    // The volume's root directory, built once and owned by the disk.
    zFSdir* getRoot();

    // One disk per mounted drive, from A upwards. Release with destroyDiskVector.
    static std::vector<zFSdisk>* getMountedDisks();
    static void destroyDiskVector(std::vector<zFSdisk>* disks);

private:
    friend class zFSobject;
    explicit zFSdisk(const zString& volume);

    zString m_volume;
    zFSdir* m_root = nullptr;
};
