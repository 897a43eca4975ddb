#pragma once
// Room for a run's sort keys: two arrays of 8 bytes per iteration for each tracked output, 32 MB
// at a million iterations. Mapping such arrays in 4 KiB pages costs a page fault each, a third of
// a whole run's time on the machines we measured; where the system gives large pages on request
// (Linux's transparent huge pages), the room is asked for in them, and a few faults map it all.
// The values are left unset, since the engine writes every one before reading it.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace korva {

struct FreeWithStdFree {
    void operator()(std::uint64_t* keys) const noexcept { std::free(keys); }
};
using KeyBuffer = std::unique_ptr<std::uint64_t[], FreeWithStdFree>;

// Room for `count` keys; nothing for 0. Throws std::bad_alloc when there is no room.
KeyBuffer AllocateKeys(std::size_t count);

} // namespace korva
