#include "coursewatcher.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>
#include <cmath>

#include "mediaparts.h"
#include "mediastrip.h"
#include "subtitleoverlay.h"
#include "subtitles.h"
#include "watchkeeper.h"

namespace chapterview {

namespace {

// The names the history keeps the toggles under; renaming one loses the choice a student stored.
const char* const kPlayNext = "playNext";
const char* const kSubtitles = "subtitles";

QToolButton* toggle(QWidget* parent, const char* name, const QString& text, const QString& tip) {
  auto* b = new QToolButton(parent);
  b->setObjectName(QLatin1String(name));
  b->setText(text);
  b->setToolTip(tip);
  b->setCheckable(true);
  b->setAutoRaise(true);
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}

// Adds a slash only where one is missing: "/c" and "/c/" both give "/c/a" for "a", and an empty
// folder leaves the relative path as it is.
std::string joined(const std::string& folder, const std::string& rel) {
  return folder.empty() || folder.back() == '/' ? folder + rel : folder + "/" + rel;
}

// Rounded, not cut: 1.9996 s becomes 2000 ms, where a plain cast would give 1999.
qint64 ms(double seconds) {
  return static_cast<qint64>(std::llround(seconds * 1000.0));
}

}  // namespace

CourseWatcher::CourseWatcher(MediaStrip* strip, const std::string& contentFolder, const std::string& logPath,
                             QObject* parent)
    : QObject(parent), strip_(strip), folder_(contentFolder) {
  keeper_ = logPath.empty() ? std::make_unique<WatchKeeper>(contentFolder)
                            : std::make_unique<WatchKeeper>(contentFolder, logPath);
  overlay_ =
      std::make_unique<SubtitleOverlay>([strip] { return ms(strip->position()); },
                                        [strip](const QString& line) { strip->setSubtitleText(line); });

  offer_ = new QToolButton(strip);
  offer_->setObjectName(QStringLiteral("resumeOffer"));
  offer_->setAutoRaise(true);
  offer_->setFocusPolicy(Qt::NoFocus);
  offer_->setToolTip(tr("Go on where you stopped (R)"));
  offer_->hide();
  cc_ = toggle(strip, "subtitlesToggle", tr("CC"), tr("Subtitles"));
  cc_->setChecked(true);
  showSubtitleState();  // no item, no subtitles
  next_ = toggle(strip, "nextToggle", tr("Next"), tr("Play the next item when one ends"));
  notKept_ = new QLabel(tr("Places are not being kept"), strip);
  notKept_->setObjectName(QStringLiteral("placesNotKept"));
  notKept_->hide();
  strip->addControl(offer_, MediaStrip::Row::Status);
  strip->addControl(notKept_, MediaStrip::Row::Status);
  strip->addControl(cc_, MediaStrip::Row::Controls);
  strip->addControl(next_, MediaStrip::Row::Controls);

  connect(offer_, &QToolButton::clicked, this, &CourseWatcher::takeOffer);
  connect(cc_, &QToolButton::toggled, this, [this](bool on) {
    overlay_->setShown(on);
    keeper_->watching().setOption(kSubtitles, on);
  });
  connect(next_, &QToolButton::toggled, this,
          [this](bool on) { keeper_->watching().setOption(kPlayNext, on); });
  connect(strip, &MediaStrip::playStateChanged, this, &CourseWatcher::stateChanged);
  // The student moved in the item (a seek, Stop): it no longer plays on
  // from its start, and the offer goes.
  connect(strip, &MediaStrip::positionChanged, this, &CourseWatcher::withdrawOffer);
  connect(keeper_.get(), &WatchKeeper::watchedMarked, this, &CourseWatcher::marksChanged);
  // One line while the watch log cannot be written; the reason on hovering it.
  connect(keeper_.get(), &WatchKeeper::keepingFailed, this, [this](const QString& why) {
    notKept_->setToolTip(why);
    notKept_->setVisible(!why.isEmpty());
  });
  connect(keeper_.get(), &WatchKeeper::historyLoaded, this, [this] {
    // The toggles as the student left them; the signals above write nothing
    // back for a value the history already holds.
    cc_->setChecked(keeper_->watching().option(kSubtitles, true));
    next_->setChecked(keeper_->watching().option(kPlayNext, false));
    // A pick made before the history arrived gets the offer it would have had.
    if (offer_->isHidden() && offerable_) showOffer();
    emit marksChanged();
  });

  progressTimer_.setInterval(progressMs);
  connect(&progressTimer_, &QTimer::timeout, this, &CourseWatcher::progress);
}

// Asks the strip for its position once more, so the strip must still exist here.
CourseWatcher::~CourseWatcher() {
  keepPlace();
}

void CourseWatcher::picked(const std::string& chapter, const std::string& name) {
  progress();  // the item before, as far as it went
  chapter_ = chapter;
  name_ = name;
  const std::string item = Watching::itemOf(chapter, name);
  keeper_->watching().begin(item, chapterview::stampOf(joined(folder_, item)));
  overlay_->setSubtitles(
      chapterview::readSubtitleFile(chapterview::findSubtitleFile(joined(folder_, chapter), name)));
  showSubtitleState();
  offer_->hide();
  offerable_ = true;
  showOffer();
  if (!progressTimer_.isActive()) progressTimer_.start();
}

void CourseWatcher::showOffer() {
  const auto at = keeper_->watching().offerForCurrent();
  if (!at) return;
  offeredMs_ = *at;
  offer_->setText(tr("Resume at %1").arg(media::clock(*at)));
  offer_->show();
}

void CourseWatcher::withdrawOffer() {
  offerable_ = false;
  offer_->hide();
}

// CC says whether the item has subtitles to show: greyed without; its
// check stays the student's choice for the items that have them.
void CourseWatcher::showSubtitleState() {
  const bool has = overlay_->hasSubtitles();
  cc_->setEnabled(has);
  cc_->setToolTip(has ? tr("Subtitles") : tr("This item has no subtitles"));
}

bool CourseWatcher::isOffering() const {
  // isHidden() tells of the button's own state; isVisible() would also be false while the window
  // is not shown.
  return !offer_->isHidden();
}

bool CourseWatcher::takeOffer() {
  if (offer_->isHidden() || offeredMs_ < 0) return false;
  const qint64 to = offeredMs_;
  withdrawOffer();
  strip_->setPosition(to / 1000.0);
  return true;
}

bool CourseWatcher::unmark(const std::string& chapter, const std::string& name) {
  return keeper_->watching().unmark(Watching::itemOf(chapter, name), [this](const std::string& item) {
    return chapterview::stampOf(joined(folder_, item));
  });
}

void CourseWatcher::progress() {
  const int s = strip_->playState();
  if (s != MediaStrip::Playing && s != MediaStrip::Paused && s != MediaStrip::Buffering) return;
  const qint64 at = ms(strip_->position());
  keeper_->watching().progress(at, ms(strip_->duration()));
  // Played on as far as the place: going there would go back.
  if (isOffering() && at >= offeredMs_) withdrawOffer();
}

void CourseWatcher::stateChanged(int state) {
  switch (state) {
    case MediaStrip::Paused:
      progress();
      keeper_->watching().keepPlace();
      break;
    case MediaStrip::MediaEnded:
      withdrawOffer();
      keeper_->watching().ended();
      // Not inside the player's own notification: the pick replaces its item.
      if (next_->isChecked())
        QMetaObject::invokeMethod(this, &CourseWatcher::nextWanted, Qt::QueuedConnection);
      break;
    default:
      break;
  }
}

void CourseWatcher::keepPlace() {
  progress();
  keeper_->watching().keepPlace();
}

bool CourseWatcher::isWatched(const std::string& chapter, const std::string& name) const {
  // The stamp is handed over as a function, so the file is looked at only if the history asks.
  return keeper_->watching().isWatched(Watching::itemOf(chapter, name), [this](const std::string& item) {
    return chapterview::stampOf(joined(folder_, item));
  });
}

bool CourseWatcher::mayHaveWatched(const std::string& chapter) const {
  return keeper_->watching().mayHaveWatched(chapter);
}

std::vector<bool> CourseWatcher::chaptersSeen(const std::vector<std::string>& chapters,
                                              const Watching::ListItems& listItems) const {
  return keeper_->watching().chaptersSeen(chapters, listItems, [this](const std::string& item) {
    return chapterview::stampOf(joined(folder_, item));
  });
}

bool CourseWatcher::playsNext() const {
  return next_->isChecked();
}

// A green tick in a round mark, drawn once: the list shows it beside a name.
QIcon CourseWatcher::watchedIcon() {
  // Made on the first call, not at load time: a QPixmap needs the QGuiApplication to exist.
  static const QIcon icon = [] {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 140, 60));
    p.drawEllipse(QRectF(1, 1, 14, 14));
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF tick[] = {{4.5, 8.5}, {7, 11}, {11.5, 5.5}};
    p.drawPolyline(tick, 3);
    return QIcon(pm);
  }();
  return icon;
}

}  // namespace chapterview
