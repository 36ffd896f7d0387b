#pragma once
// Reference images in tests/golden: a picture is compared pixel by pixel with its PNG there,
// or, with PELLAN_UPDATE_GOLDEN=1, written as the new reference.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "plat/pixmap.h"

inline std::string goldenImagePath(const std::string& name) {
    std::string here = __FILE__;
    return here.substr(0, here.rfind('/')) + "/../golden/" + name;
}

inline void expectGoldenImage(const plat::Pixmap& s, const std::string& name) {
    const std::string path = goldenImagePath(name);
    if (const char* update = std::getenv("PELLAN_UPDATE_GOLDEN"); update && *update == '1') {
        ASSERT_TRUE(plat::writePng(s, path)) << path;
        return;
    }
    auto golden = plat::readPng(path);
    ASSERT_NE(golden, nullptr) << path;
    ASSERT_EQ(golden->width(), s.width()) << name;
    ASSERT_EQ(golden->height(), s.height()) << name;
    int differing = 0;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            if (golden->rgbAt(x, y) != s.rgbAt(x, y))
                ++differing;
    EXPECT_EQ(differing, 0) << name << " differs from its reference in " << differing << " pixels";
}
