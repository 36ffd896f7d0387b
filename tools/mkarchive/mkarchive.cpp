// Writes the machine archive: definition texts in, one scrambled record per reel-file name out,
// in the record order of the reel-file table.
//
//   mkarchive OUTPUT TEXT...
//
// Each text is placed by its file name (without directory, any letter case). Records between
// the first and the last text given that have no text are written empty, so that every record
// keeps its position; a machine whose record is empty fails to load, which is what a missing
// text should do.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <strings.h>
#include <vector>

#include "MachineArchiveFormat.h"

namespace {

int recordIndex(const std::string& name) {
    for (int i = 0; i < machine_archive::kRecordCount; ++i)
        if (strcasecmp(name.c_str(), machine_archive::kReelFiles[i]) == 0)
            return i;
    return -1;
}

void putShort(std::string& out, int value) {
    auto v = static_cast<std::uint16_t>(value);
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUTPUT TEXT...\n", argv[0]);
        return 2;
    }
    std::vector<std::string> texts(machine_archive::kRecordCount);
    std::vector<bool> given(machine_archive::kRecordCount, false);
    int last = -1;
    for (int a = 2; a < argc; ++a) {
        std::filesystem::path path(argv[a]);
        int index = recordIndex(path.filename().string());
        if (index < 0) {
            std::fprintf(stderr, "%s: not a reel-file name of the archive\n", argv[a]);
            return 1;
        }
        if (given[index]) {
            std::fprintf(stderr, "%s: record %d given twice\n", argv[a], index);
            return 1;
        }
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "%s: cannot read\n", argv[a]);
            return 1;
        }
        texts[index].assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (texts[index].size() > 0x7FFF) {
            std::fprintf(stderr, "%s: longer than a record can hold\n", argv[a]);
            return 1;
        }
        given[index] = true;
        if (index > last)
            last = index;
    }

    std::string out;
    for (int i = 0; i <= last; ++i) {
        const std::string& text = texts[i];
        putShort(out, i);
        putShort(out, static_cast<int>(text.size()));
        for (std::size_t k = 0; k < text.size(); ++k)
            out.push_back(static_cast<char>(
                text[k] ^ machine_archive::kKey[k % machine_archive::kKeyLength]));
    }

    std::filesystem::path target(argv[1]);
    if (target.has_parent_path())
        std::filesystem::create_directories(target.parent_path());
    std::ofstream file(target, std::ios::binary | std::ios::trunc);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    file.close();
    if (!file) {
        std::fprintf(stderr, "%s: cannot write\n", argv[1]);
        return 1;
    }
    return 0;
}
