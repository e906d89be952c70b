/*
 * Gives the fuzz targets their scratch files, their ways of cutting input into text and sizes, and
 * their one exit when something fails. Setting up a scratch folder or file ends in the same abort
 * as a broken check.
 */
#include "support.h"

#include "scratchfolder.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace fuzz {

const std::filesystem::path& scratchFolder() {
  // Byte names, pipes and rights the fuzzer made are no obstacle to its removal.
  static const suitetest::ScratchFolder scratch("suite-fuzz");
  if (scratch.path().empty()) fail("cannot make a scratch folder");
  return scratch.path();
}

void writeFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) fail("cannot write a scratch file");
}

std::string_view Reader::until(std::uint8_t stop) {
  const std::size_t start = pos_;
  while (pos_ < size_ && data_[pos_] != stop) ++pos_;
  std::string_view part(reinterpret_cast<const char*>(data_) + start, pos_ - start);
  // Steps over the stop byte only when one was found; at the end of the input pos_ stays at size_.
  if (pos_ < size_) ++pos_;
  return part;
}

Pieces piecesOf(const std::uint8_t* data, std::size_t size, std::size_t most) {
  // With most = 8, a first byte of 10 gives pieces of 1 + 10 % 8 = 3 bytes. The added 1 keeps the
  // size above 0, without which feedInPieces would not advance.
  return {std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1), 1 + data[0] % most};
}

void fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

}  // namespace fuzz
