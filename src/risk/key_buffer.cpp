#include "risk/key_buffer.h"

#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace korva {

namespace {

// The size of a large page on x86-64 Linux; smaller arrays gain nothing from one.
constexpr std::size_t LargePage = std::size_t{2} << 20;

} // namespace

KeyBuffer AllocateKeys(std::size_t count) {
    if (count == 0) {
        return nullptr;
    }
    if (count > SIZE_MAX / sizeof(std::uint64_t) - LargePage) {
        throw std::bad_alloc();
    }
    const std::size_t bytes = count * sizeof(std::uint64_t);
    void* room = nullptr;
    if (bytes >= LargePage) {
        const std::size_t rounded = (bytes + LargePage - 1) / LargePage * LargePage;
        room = std::aligned_alloc(LargePage, rounded);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
        // Only advice: where the system declines, the room is mapped in small pages as usual.
        if (room != nullptr) {
            ::madvise(room, rounded, MADV_HUGEPAGE);
        }
#endif
    } else {
        room = std::malloc(bytes);
    }
    if (room == nullptr) {
        throw std::bad_alloc();
    }
    return KeyBuffer(static_cast<std::uint64_t*>(room));
}

} // namespace korva
