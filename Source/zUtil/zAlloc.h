#pragma once
// Class-level allocation through the library's allocator.
//
// Objects of the library and the game are allocated with zApp::malloc and released with
// zApp::free. Replacing the global operator new inside a shared library would interpose it for
// the whole process, so each class hierarchy's root states this macro instead. The operators
// are noexcept: when memory is exhausted, new answers null (the constructor does not run) and
// the caller tests for it, as the library's constructors do.
#include <cstddef>
#include <new>

#include "zApp.h"

#define Z_ALLOCATOR                                                                                \
    static void* operator new(std::size_t size) noexcept {                                         \
        return zApp::allocate(size);                                                               \
    }                                                                                              \
    static void* operator new[](std::size_t size) noexcept {                                       \
        return zApp::allocate(size);                                                               \
    }                                                                                              \
    static void* operator new(std::size_t, void* where) noexcept {                                 \
        return where;                                                                              \
    }                                                                                              \
    static void operator delete(void* p) noexcept {                                                \
        zApp::free(p);                                                                             \
    }                                                                                              \
    static void operator delete[](void* p) noexcept {                                              \
        zApp::free(p);                                                                             \
    }                                                                                              \
    static void operator delete(void*, void*) noexcept {}
