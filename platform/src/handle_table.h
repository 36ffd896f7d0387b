#pragma once
// Handles for the layer's objects: a table of generation-counted slots. A handle is
// (generation << 32) | (index + 1), so it is never null, and a slot's generation moves on when
// its item goes: a stale handle to a reused slot finds nothing instead of the newcomer.
// Like the rest of the layer it belongs to the user-interface thread; every access checks so.
#include <cstdint>
#include <memory>
#include <vector>

#include "ui_thread.h"

namespace plat::detail {

template <typename T>
class HandleTable {
public:
    // what: the kind of handle, for the report of a call from another thread.
    explicit HandleTable(const char* what) : what_(what) {}

    std::uintptr_t add(std::unique_ptr<T> item) {
        requireUiThread(what_);
        std::size_t i = 0;
        while (i < slots_.size() && slots_[i].item)
            ++i;
        if (i == slots_.size())
            slots_.emplace_back();
        Slot& s = slots_[i];
        s.item = std::move(item);
        return (static_cast<std::uintptr_t>(s.generation) << 32) | (i + 1);
    }

    // The live item a handle names; null for null, stale or foreign handles.
    T* find(std::uintptr_t h) const {
        requireUiThread(what_);
        const std::size_t i = static_cast<std::size_t>(h & 0xFFFFFFFFu);
        const auto generation = static_cast<std::uint32_t>(h >> 32);
        if (i == 0 || i > slots_.size())
            return nullptr;
        const Slot& s = slots_[i - 1];
        if (!s.item || s.generation != generation)
            return nullptr;
        return s.item.get();
    }

    // Ends the item a live handle names; other handles are left alone.
    void remove(std::uintptr_t h) {
        if (!find(h))
            return;
        Slot& s = slots_[(h & 0xFFFFFFFFu) - 1];
        s.item.reset();
        if (++s.generation == 0)
            s.generation = 1;
    }

    // Calls f(T&) for every live item, in slot order.
    template <typename F>
    void forEach(F&& f) const {
        requireUiThread(what_);
        for (const Slot& s : slots_)
            if (s.item)
                f(*s.item);
    }

private:
    struct Slot {
        std::uint32_t generation = 1;
        std::unique_ptr<T> item;
    };
    const char* what_;
    std::vector<Slot> slots_;
};

} // namespace plat::detail
