/*
 * Checks the text a zError renders from its message, value, file and line. The order is file name
 * and line, then the caller's prefix, then the message, then the value. The path is cut after its
 * last slash of either kind, and a zero value is left out unless the caller asks for it.
 */
#include <gtest/gtest.h>

#include <climits>

#include "zError.h"

TEST(zError, RendersFileNameLinePrefixMessageAndValue) {
    struct Case {
        const char* file;
        unsigned long line;
        long value;
        const char* prefix;
        bool alwaysValue;
        const char* expected;
    };
    // A null file drops the line number as well, while a path ending in a slash leaves an empty
    // name before the colon. The rows with 4294967296 and LONG_MIN count on a 64-bit long.
    const Case cases[] = {
        {"C:\\src\\zUtil\\zModule", 504, 101, "", false,
         "zModule:504 Resource not found, value = 101"},
        {"/work/Source/zUtil/zModule.cpp", 504, 101, "", false,
         "zModule.cpp:504 Resource not found, value = 101"},
        {"C:\\src/mixed\\last/zModule.cpp", 7, 0, "", false, "zModule.cpp:7 Resource not found"},
        {"zModule.cpp", 12, 0, "", false, "zModule.cpp:12 Resource not found"},
        {"src/", 3, 0, "", false, ":3 Resource not found"},
        {"f.cpp", 9, -5, "Error:\r\n", false, "f.cpp:9 Error:\r\nResource not found, value = -5"},
        {"f.cpp", 9, 0, "Error:\r\n", true, "f.cpp:9 Error:\r\nResource not found, value = 0"},
        {"f.cpp", 4294967296UL, LONG_MIN, "", false,
         "f.cpp:4294967296 Resource not found, value = -9223372036854775808"},
        {nullptr, 9, 3, "", false, "Resource not found, value = 3"},
    };
    for (const Case& c : cases) {
        zError e("Resource not found", c.value, c.file, c.line);
        EXPECT_STREQ(e.text(c.prefix, c.alwaysValue), c.expected);
    }
}

TEST(zError, MessageAloneHasNoFileLineOrValue) {
    zError e("Out of cheese");
    // Leaving the file out is not the same as passing null: the name is empty, but ":0 " is still
    // rendered.
    EXPECT_STREQ(e.text("", false), ":0 Out of cheese");
    EXPECT_STREQ(e.text("Fatal: ", true), ":0 Fatal: Out of cheese, value = 0");
}

TEST(zError, CopiesCarryEveryField) {
    zError original("Disk full", 28, "/src/zFile.cpp", 77);
    zError copy(original);
    // It starts with a different message, so the assignment has to replace what was there.
    zError assigned("other");
    assigned = original;
    EXPECT_STREQ(copy.text("", false), "zFile.cpp:77 Disk full, value = 28");
    EXPECT_STREQ(assigned.text("", false), "zFile.cpp:77 Disk full, value = 28");
}

TEST(zError, CompilerPathsRenderAsTheFileName) {
    // Our source paths use '/', as __FILE__ gives them.
    zError e("Bad palette file size", 12, __FILE__, 1);
    EXPECT_STREQ(e.text("", false), "zError_test.cpp:1 Bad palette file size, value = 12");
}
