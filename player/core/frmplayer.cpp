/*
 * Turns each window event into changes of the form's public fields, which the window reads
 * afterwards. The catalogue supplies names, texts and paths. The handlers build on one another:
 * load fills the chapter list, chapterChoice uses it to fill the media list, and mediaChoice needs
 * both. A handler that replaces a list also resets the index into it, so an index never points
 * into a list it was not picked from.
 */
#include "frmplayer.h"

#include "playergeometry.h"

namespace chapterview {

frmPlayer::frmPlayer(std::string programFolder) : catalogue_(std::move(programFolder)) {}

void frmPlayer::load() {
  auto chapters = catalogue_.listChapters();
  cboChapter = std::move(chapters.value);
  chapterIndex = -1;
  if (!chapters.ok()) {
    failureBox = chapters.failure;
    return;
  }
  auto readMe = catalogue_.readMeText();
  if (!readMe.ok()) {
    failureBox = readMe.failure;
    return;
  }
  txtDescription = {Description::Kind::FileBytes, std::move(readMe.value), readMe.cut};
  // Reached only when both the chapters and the read-me were read; after a failure outerHeight
  // keeps whatever it held before.
  outerHeight = collapsedHeight;
}

bool frmPlayer::chapterChoice(int index) {
  // Tested before anything changes, so an index out of range leaves the whole form as it was.
  if (index < 0 || index >= static_cast<int>(cboChapter.size())) return false;
  chapterIndex = index;
  auto media = catalogue_.listMediaFiles(cboChapter[static_cast<std::size_t>(index)]);
  lstMedia = std::move(media.value);
  mediaIndex = -1;
  // A chapter folder that went away after the start: an empty list, and the
  // reason where the student is reading anyway.
  if (!media.ok()) txtDescription = {Description::Kind::Failure, media.failure};
  // Clearing this keeps a centring left over from an earlier media choice from being repeated at
  // the next frame change.
  placement = Placement::None;  // top and left stay where they are
  outerHeight = collapsedHeight;
  return !media.ok();
}

bool frmPlayer::mediaChoice(int index) {
  if (chapterIndex < 0 || index < 0 || index >= static_cast<int>(lstMedia.size())) return false;
  mediaIndex = index;
  const std::string& chapter = cboChapter[static_cast<std::size_t>(chapterIndex)];
  const std::string& name = lstMedia[static_cast<std::size_t>(index)];
  auto desc = catalogue_.descriptionText(chapter, name);
  // A description that can't be read shows its failure instead and does not keep the item from
  // playing.
  txtDescription = desc.ok() ? Description{Description::Kind::FileBytes, std::move(desc.value), desc.cut}
                             : Description{Description::Kind::Failure, desc.failure};
  playing = catalogue_.mediaPath(chapter, name);
  outerHeight = expandedHeight;
  placement = Placement::Vertical;
  return true;
}

std::optional<std::string> frmPlayer::documentPath(const std::string& fileName) const {
  // Looked up first so that a missing document raises no desktop error.
  std::string path = catalogue_.documentPath(fileName);
  if (path.empty()) return std::nullopt;
  return path;
}

bool frmPlayer::playerShown() const {
  // An outerHeight not yet set compares unequal to any number, so the answer is true until load
  // has succeeded.
  return outerHeight != collapsedHeight;
}

const std::string* frmPlayer::pickedChapter() const {
  if (chapterIndex < 0 || chapterIndex >= static_cast<int>(cboChapter.size())) return nullptr;
  return &cboChapter[static_cast<std::size_t>(chapterIndex)];
}

const std::string* frmPlayer::pickedItem() const {
  // The chapter is tested too because load resets chapterIndex but leaves lstMedia and mediaIndex
  // alone. The pointer returned leads into lstMedia and is good only until the next chapterChoice
  // replaces that list.
  if (!pickedChapter() || mediaIndex < 0 || mediaIndex >= static_cast<int>(lstMedia.size())) return nullptr;
  return &lstMedia[static_cast<std::size_t>(mediaIndex)];
}

Placement frmPlayer::placementAfterFrameChange() {
  const Placement again = placement;
  // Cleared as it is read, so a second call gives None until another event asks for a placing.
  placement = Placement::None;
  return again;
}

}  // namespace chapterview
