// The drill's key path: a lesson made from the input, then key-down, key
// press, key-up, tick and button events decoded from the rest of it, with the
// coach's and the boards' invariants checked after every event.
//
// Input: one byte of settings (line end, flash and ending file lengths), two
// bytes of lesson length, the lesson bytes, then the events.
#include <cstdio>

#include "keydriver.h"
#include "support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const reliability::LessonFolder folder(fuzz::scratchFolder() / "drill");
  fuzz::Reader in(data, size);
  const std::uint8_t settings = in.byte();
  const auto end = static_cast<reliability::LineEnd>((settings & 3) % 3);
  std::size_t length = in.byte();
  length |= static_cast<std::size_t>(in.byte()) << 8;
  std::string lesson;
  for (std::size_t i = 0; i < length && !in.done(); ++i) lesson.push_back(static_cast<char>(in.byte()));

  reliability::DrillDriver driver(folder, reliability::lessonFromBytes(lesson), end, (settings >> 2) & 7,
                                  (settings >> 5) & 3);
  const reliability::ByteSource next = [&in] { return in.byte(); };
  while (!in.done()) {
    const std::string broke = driver.step(next);
    if (!broke.empty()) {
      std::fprintf(stderr, "after %d judged keys: %s\n", driver.judged(), broke.c_str());
      fuzz::fail("key path invariant broken");
    }
  }
  return 0;
}
