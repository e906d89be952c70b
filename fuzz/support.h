#pragma once
// Helpers shared by the fuzz targets: a scratch folder that lives as long as
// the fuzzing process, and a reader that takes decisions from the input bytes.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace fuzz {

// A private folder under the system's temporary folder, made on first use and
// removed when the process ends.
const std::filesystem::path& scratchFolder();

// Replaces the file's contents with the given bytes.
void writeFile(const std::filesystem::path& path, std::string_view bytes);

// Hands out the input front to back; once it is used up every read gives 0,
// so a short input still decodes to a defined sequence.
class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool done() const { return pos_ >= size_; }
  std::uint8_t byte() { return done() ? 0 : data_[pos_++]; }
  // Bytes up to (not including) the next `stop`, which is consumed.
  std::string_view until(std::uint8_t stop);

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

// A text to be read in pieces, with the size of its pieces, both from a
// non-empty input: the first byte chooses 1 to `most`, the rest is the text.
struct Pieces {
  std::string_view text;
  std::size_t size;
};
Pieces piecesOf(const std::uint8_t* data, std::size_t size, std::size_t most);

// Calls feed on each piece of `size` bytes of the text, front to back.
template <class Feed>
void feedInPieces(std::string_view text, std::size_t size, Feed feed) {
  for (std::size_t at = 0; at < text.size(); at += size) feed(text.substr(at, size));
}

// Stops the process with a message on stderr; libFuzzer's death callback then
// keeps the input that broke the invariant.
[[noreturn]] void fail(const char* what);

}  // namespace fuzz

#define FUZZ_CHECK(cond)                                          \
  do {                                                            \
    if (!(cond)) ::fuzz::fail(__FILE__ ": check failed: " #cond); \
  } while (0)
