#pragma once
// The bytes behind the test module's binary resources: shared by the program that makes the
// resource files and by the tests that read them back.
#include <vector>

inline std::vector<unsigned char> testPattern() {
    std::vector<unsigned char> bytes;
    // Runs and repeats, so that the compressed form uses both literals and references.
    for (int i = 0; i < 700; ++i)
        bytes.push_back(static_cast<unsigned char>(i < 300 ? 'a' + (i * 7) % 13 : i % 251));
    return bytes;
}
