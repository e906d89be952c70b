#pragma once
// Chapterview's content is the folder the program lies in: every subfolder is
// a chapter, the media files in a chapter are its items, "Desc_<base>.txt"
// beside an item describes it, and readMe1st.txt greets the student.
//
// The catalogue reads the file system afresh at every call; the one thing
// it keeps is an index of a folder's names (folderindex.h), for finding a
// file by a name in another letter case, used only while the folder is
// unchanged. Chapters and items are listed in the order of nameorder.h,
// and a file the catalogue builds a name for (description, read-me,
// document) is found by its exact name first, else by a name of the same
// folder that differs only in letter case. Names are the native bytes the file system enumerated, and
// every path is built from them by plain joining, so a name that is not
// valid text still opens. Text files come back as their raw bytes; the
// window decodes them. Nothing here throws: failures come back as a
// description a student can read (which path, what went wrong).
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace chapterview {

// A value, and when something went wrong, why. A failed listing keeps the
// names it found before the failure.
template <class T>
struct Outcome {
  T value{};
  std::string failure;  // UTF-8 text for the student; empty when all went well
  bool cut = false;     // a text read only as far as it is shown: more follows
  bool ok() const { return failure.empty(); }
};

// The most of a read-me or description that is read: more than a student
// reads in the description box, and a file of gigabytes must cost no more.
inline constexpr std::size_t shownTextLimit = std::size_t{1} << 20;

// The extensions that make a file a media item, as one text; ".mov" stands
// twice, which lists nothing twice because the scan stops at the first match.
inline constexpr std::string_view mediaExtensions =
    ".avi, .wmv, .mov, .mpg, .mpeg, .dat, .wav, .mp3, .wma, .mp4, .mov";

// True when the name's extension (from its last ".", lower-cased) is one of
// mediaExtensions. A name without a "." has no extension and never matches.
bool isMediaName(std::string_view fileName);

// The name before its last "." (the whole name when it has no ".").
std::string baseName(std::string_view fileName);

// The path of the plain file `name` in the folder: the exact name first,
// else the first (in listing order) whose name differs only in letter case,
// found in the folder's index: the folder is read again only when it has
// changed since, or may have changed unseen. Empty when there is none.
std::string findPlainFile(const std::string& folder, const std::string& name);

class Catalogue {
 public:
  // The folder that holds the program, native bytes, as the platform gives it.
  explicit Catalogue(std::string programFolder);

  const std::string& programFolder() const { return folder_; }

  // Names of every immediate subfolder (links to folders included), in
  // listing order.
  Outcome<std::vector<std::string>> listChapters() const;
  // The read-me's bytes up to shownTextLimit; missing, a folder or unreadable
  // is a failure.
  Outcome<std::string> readMeText() const;
  // Names of the media files directly inside the chapter folder, in listing
  // order. A chapter folder that vanished is a failure.
  Outcome<std::vector<std::string>> listMediaFiles(const std::string& chapter) const;

  // The description file found for the media file, or the exact name it
  // would have when there is none.
  std::string descriptionPath(const std::string& chapter, const std::string& fileName) const;
  // The description's bytes up to shownTextLimit, or empty when no plain
  // file is there. A file
  // that is there but cannot be read is a failure with an empty value.
  Outcome<std::string> descriptionText(const std::string& chapter, const std::string& fileName) const;
  std::string mediaPath(const std::string& chapter, const std::string& fileName) const;
  // The plain file of that name in the program folder (a document), or empty.
  std::string documentPath(const std::string& fileName) const;

 private:
  std::string folder_;
};

}  // namespace chapterview
