/*
 * Finds a machine's text by reading the archive from its start: records vary in length and there
 * is no table of offsets, so the earlier ones are read and freed on the way. Each record passes
 * the same checks, and only the wanted one is unscrambled. Failures, a thrown zError included, end
 * as null.
 */
#include "MachineArchive.h"

#include <strings.h>

#include "MachineArchiveFormat.h"
#include "zApp.h"
#include "zError.h"
#include "zInputFile.h"
#include "zString.h"

namespace {

const char kArchiveName[] = "slots/machines.bin";

bool readShort(zInputFile& file, int& value) {
    unsigned char bytes[2];
    if (file.readBytes(bytes, 2) != 2)
        return false;
    // The cast to short restores the sign: bytes FF FF make 65535, then -1, which readRecord
    // rejects as an index or a length.
    value = static_cast<short>(bytes[0] | (bytes[1] << 8));
    return true;
}

// Reads one record's header and text into a new buffer of length + 1 bytes; null on failure.
char* readRecord(zInputFile& file, unsigned long fileSize, int& length) {
    int index = 0;
    if (!readShort(file, index) || index < 0 || index >= machine_archive::kRecordCount)
        return nullptr;
    int count = 0;
    // Bounding the length by the file size stops a damaged record from asking for more than the
    // file could hold.
    if (!readShort(file, count) || count < 0 || static_cast<unsigned long>(count) > fileSize)
        return nullptr;
    char* buffer = static_cast<char*>(zApp::malloc(count + 1));
    if (!buffer)
        return nullptr;
    if (file.readBytes(buffer, count) != count) {
        zApp::free(buffer);
        return nullptr;
    }
    buffer[count] = 0;
    length = count;
    return buffer;
}

} // namespace

int findMachineFile(const char* name) {
    if (!name)
        return -1;
    for (int i = 0; i < machine_archive::kRecordCount; ++i)
        if (strcasecmp(name, machine_archive::kReelFiles[i]) == 0)
            return i;
    return -1;
}

void unscrambleRecord(char* buffer, int count) {
    // The key starts again every 12 bytes, so byte 13 uses key byte 1.
    for (int i = 0; i < count; ++i)
        buffer[i] =
            static_cast<char>(buffer[i] ^ machine_archive::kKey[i % machine_archive::kKeyLength]);
}

char* readMachineRecord(int index, int& length) {
    length = 0;
    if (index < 0 || index >= machine_archive::kRecordCount)
        return nullptr;
    try {
        zInputFile file{zString(kArchiveName)};
        if (!file.OpenFile(true))
            return nullptr;
        unsigned long fileSize = file.getFileSize();
        for (int i = 0; i < index; ++i) {
            int skipped = 0;
            char* scratch = readRecord(file, fileSize, skipped);
            if (!scratch)
                return nullptr;
            zApp::free(scratch);
        }
        int count = 0;
        char* text = readRecord(file, fileSize, count);
        if (!text)
            return nullptr;
        unscrambleRecord(text, count);
        // Set only on success, so length stays 0 with each null return.
        length = count;
        return text;
    } catch (const zError&) {
        // An archive that cannot even be looked up is just a missing archive.
        return nullptr;
    }
}
