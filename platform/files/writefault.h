#pragma once
// The seam behind failWritesAfterForTests, shared by both systems' sources.
#include <cstddef>

namespace files::writefault {

// How many of `wanted` bytes may be written now.
std::size_t room(std::size_t wanted);
void used(std::size_t bytes);

}  // namespace files::writefault
