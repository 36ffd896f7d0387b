#pragma once
// The description every image shares: use count, size, storage form and colour table.
// Filled by each format's constructor; owned by its image.
class zColor;

struct zBHeader {
    int useCount;
    int width;
    int height;
    // -1 until pixel data exists; row bytes x height for the plain formats, the code
    // stream's length for RLE.
    int imageSize;
    // 8 for the palettized formats, 15 for RGB555, 0 for the generic one. The colour-table
    // operations keep at most 1 << bitDepth entries.
    int bitDepth;
    // Set where there is no colour table to build an RGB555 table from.
    bool noPalette;
    // Bytes per stored row, a multiple of 4.
    int rowBytes;
    // 0 plain, 1 RLE, 2 generic: copies branch on the source's kind.
    int kind;
    int colorCount;
    // Travels with the colour table; 0 in every image built here.
    int reserved;
    zColor* colors;
    // The colour table as RGB555, built on first request and dropped when the table changes.
    unsigned short* rgb15;
};
