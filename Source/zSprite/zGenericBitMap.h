#pragma once
// The registry's last, refusing format: data no other format recognised ends here and is
// turned down with "No support for this bitmap format".
#include "zBitMap.h"
#include "zGraphics.h"

class zGenericBitMap : public zBitMap {
public:
    zGenericBitMap();
    zBitMap* load(const void* data, long length, bool hasFileHeader) override;
    BitmapType getBitmapType() const override { return BT_GENERIC; }

private:
    // Always throws: no data is of this format.
    zGenericBitMap(const void* data, long length);

    zGraphics m_graphics;
};
