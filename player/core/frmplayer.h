#pragma once
// Chapterview's form without a window: what the program does on each event,
// as frmKeyloft is for the drill. The catalogue says what the folder holds;
// the form decides what the controls show, which file plays, which height
// the window takes and where it goes. The Qt window (player/app) maps its
// events to these handlers, shows the outputs and carries out the requests.
//
// Names are the native bytes the catalogue enumerated; a file's text comes
// back as its code-page bytes for the window to decode, a failure as UTF-8.
#include <optional>
#include <string>
#include <vector>

#include "catalogue.h"

namespace chapterview {

inline constexpr const char* kCaption = "Tellmar Trainer V1.x";
inline constexpr const char* kAboutTitle = "Tellmar Trainer V2.x";
inline constexpr const char* kProgramTitle = "TellmarTrainer V2.x";

// What txtDescription shows: a file's bytes, or a failure told in UTF-8.
// `cut`: the bytes are only the file's first part (see shownTextLimit).
struct Description {
  enum class Kind { FileBytes, Failure } kind = Kind::FileBytes;
  std::string text;
  bool cut = false;
  bool operator==(const Description&) const = default;
};

// Where the window is to go once its outer height is known: centred on its
// screen (start-up), centred vertically (a media choice), or left alone.
enum class Placement { None, Centred, Vertical };

class frmPlayer {
 public:
  // programFolder: the folder that holds the content, native bytes.
  explicit frmPlayer(std::string programFolder);

  // The load step: the chapters, then the read-me. A failure skips the
  // remaining steps, keeps what was listed so far and is told in a box.
  void load();
  // A pick in cboChapter (the same chapter again counts): its media files
  // fill lstMedia, nothing is selected, the window shrinks where it stands.
  // True when txtDescription changed: a chapter folder gone says why there.
  bool chapterChoice(int index);
  // A selection in lstMedia: its description shows, it plays, the window
  // grows and is centred vertically. False when nothing is to happen.
  bool mediaChoice(int index);
  // The path of a document beside the program, when it is a file there
  // (in any letter case).
  std::optional<std::string> documentPath(const std::string& fileName) const;
  // Whether the player area is to show: not while the window is collapsed,
  // whatever its frame and menu bar leave of the outer height (the item
  // plays on, heard and not seen).
  bool playerShown() const;

  // The window's frame arrived or changed after a placing was asked for:
  // the placing to do again, once; later changes leave the window alone.
  Placement placementAfterFrameChange();

  // Start-up centres the window on its screen.
  void started() { placement = Placement::Centred; }

  // The chapter picked last and the item picked in it, native names; nothing
  // before such a pick (an item: since the chapter was picked).
  const std::string* pickedChapter() const;
  const std::string* pickedItem() const;

  const Catalogue& catalogue() const { return catalogue_; }

  // The controls as models.
  std::vector<std::string> cboChapter;  // chapter names, in listing order
  int chapterIndex = -1;                // -1: none picked
  std::vector<std::string> lstMedia;    // the picked chapter's media names
  int mediaIndex = -1;
  Description txtDescription;

  // Outputs for the window.
  std::optional<std::string> failureBox;  // a load failure's text, for a box titled kProgramTitle
  std::optional<int> outerHeight;         // form units, once the program has set one
  std::optional<std::string> playing;     // the native path handed to the player
  Placement placement = Placement::None;  // the placing last asked for

 private:
  Catalogue catalogue_;
};

}  // namespace chapterview
