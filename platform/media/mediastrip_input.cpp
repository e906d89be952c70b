// The strip's keys, mouse and menu on the video, and the video's full screen.
#include <QActionGroup>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QSlider>
#include <QToolButton>
#include <algorithm>

#include "mediaparts.h"
#include "mediastrip.h"
#include "virtualkeys.h"

void MediaStrip::watchKeys() {
  // Installing a filter twice keeps one, so this runs again for new children.
  installEventFilter(this);
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

bool MediaStrip::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::ShortcutOverride:
      // The player's keys beat a shortcut of the host window on the same key.
      if (watched == QApplication::focusWidget() && ownsKey(watched, static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
      }
      break;
    case QEvent::KeyPress:
      // A key a control ignores travels on to its parents; count it once, at
      // the widget that has the focus.
      if (watched == QApplication::focusWidget()) {
        const auto* k = static_cast<QKeyEvent*>(event);
        const bool own = ownsKey(watched, k);
        const QPointer<MediaStrip> alive(this);
        emit keyDown(vkeys::virtualKey(k->key(), k->modifiers()), vkeys::shiftMask(k->modifiers()));
        // The host may have done anything on the notification, even closed us.
        if (!alive) return own;
        if (own) {
          playerKey(k);
          return true;
        }
      }
      break;
    case QEvent::MouseButtonDblClick:
      if (inVideo(watched) && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        setVideoFullScreen(!fullScreen_);
        return true;  // not again at the parent the event travels on to
      }
      break;
    case QEvent::ContextMenu:
      if (inVideo(watched)) {
        showSpeedMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
      }
      break;
    case QEvent::Close:
      // The window manager closing the full-screen video puts it back instead
      // of leaving it hidden outside the strip.
      if (fullScreen_ && watched == surface_) {
        event->ignore();
        setVideoFullScreen(false);
        return true;
      }
      break;
    case QEvent::Hide:
      // A host window going away takes the full-screen video with it.
      if (watched == this && fullScreen_) setVideoFullScreen(false);
      break;
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

bool MediaStrip::ownsKey(const QObject* target, const QKeyEvent* k) const {
  if ((k->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
  switch (k->key()) {
    case Qt::Key_Space:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_M:
      return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
      return target != volume_;
    case Qt::Key_F:
      return layout_ == Layout::VideoAbove;
    case Qt::Key_Escape:
      return fullScreen_;
    default:
      return false;
  }
}

void MediaStrip::playerKey(const QKeyEvent* k) {
  // Held keys repeat only where going on makes sense: seeking and volume.
  const bool repeat = k->isAutoRepeat();
  switch (k->key()) {
    case Qt::Key_Space:
      if (!repeat) playPause_->click();
      break;
    case Qt::Key_Left:
    case Qt::Key_Right:
      if (player_) {
        const qint64 step = k->key() == Qt::Key_Left ? -5000 : 5000;
        const media::PlayerReport st = player_->report();
        seekTo(std::clamp<qint64>(st.position + step, 0, std::max<qint64>(st.duration, 0)));
      }
      break;
    case Qt::Key_Up:
      volume_->setValue(volume_->value() + 5);
      break;
    case Qt::Key_Down:
      volume_->setValue(volume_->value() - 5);
      break;
    case Qt::Key_M:
      if (!repeat) setMuted(!muted_);
      break;
    case Qt::Key_F:
      if (!repeat) setVideoFullScreen(!fullScreen_);
      break;
    case Qt::Key_Escape:
      setVideoFullScreen(false);
      break;
    default:
      break;
  }
}

bool MediaStrip::inVideo(const QObject* o) const {
  if (layout_ != Layout::VideoAbove || !o || !o->isWidgetType()) return false;
  const auto* w = static_cast<const QWidget*>(o);
  for (const QWidget* area : {video_, holder_})
    if (area && (w == area || area->isAncestorOf(w))) return true;
  return false;
}

void MediaStrip::showSpeedMenu(const QPoint& globalPos) {
  static constexpr double kRates[] = {0.5, 0.75, 1.0, 1.25, 1.5, 2.0};
  if (!speedMenu_) {
    speedMenu_ = new QMenu(this);
    speedMenu_->setObjectName(QStringLiteral("speedMenu"));
    speedMenu_->addSection(tr("Speed"));
    speeds_ = new QActionGroup(speedMenu_);
    for (const double r : kRates) {
      QAction* a = speedMenu_->addAction(QString::number(r) + QChar(0x00D7));
      a->setCheckable(true);
      a->setData(r);
      speeds_->addAction(a);
      connect(a, &QAction::triggered, this, [this, r] { setPlaybackRate(r); });
    }
  }
  // Checked afresh: the rate may have been set from outside the menu.
  for (QAction* a : speeds_->actions()) a->setChecked(qFuzzyCompare(a->data().toDouble(), rate_));
  speedMenu_->popup(globalPos);
}

void MediaStrip::setVideoFullScreen(bool on) {
  if (on == fullScreen_ || (on && (!surface_ || !player_ || !player_->report().hasVideo))) return;
  if (on) {
    // Black keeps the surface's place, so the strip's layout does not move
    // while the picture is away and takes it back at the same size.
    holder_ = media::blackArea(new QWidget(this));
    holder_->installEventFilter(this);
    delete layout()->replaceWidget(surface_, holder_);
    holder_->show();
    fullScreen_ = true;
    // A window of its own that still belongs to the strip, so the strip's
    // key filter and its end still hold for it.
    surface_->setWindowFlags(Qt::Window);
    surface_->setWindowTitle(name_);
    // The whole screen the strip is on, also where no window manager sizes it.
    surface_->setGeometry(screen()->geometry());
    surface_->showFullScreen();
    surface_->activateWindow();
    surface_->setFocus();
    return;
  }
  fullScreen_ = false;
  surface_->setWindowFlags(Qt::Widget);  // back inside the strip, hidden
  delete layout()->replaceWidget(holder_, surface_);
  surface_->show();
  // Not at once: the holder may be the one whose event brought us here.
  holder_->hide();
  holder_->deleteLater();
  holder_ = nullptr;
  layout()->activate();
  if (isVisible()) {
    window()->activateWindow();
    surface_->setFocus();
  }
}

bool MediaStrip::hostKey(const QKeyEvent* k) {
  if (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down || !ownsKey(nullptr, k)) return false;
  playerKey(k);
  return true;
}
