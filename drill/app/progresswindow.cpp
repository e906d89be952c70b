/*
 * Shows the student's runs of one lesson as a chart of speed and accuracy over a keyboard picture,
 * with a status line above and notes below. The window starts with the chart and keyboard hidden
 * and a line saying that it reads; a later showProgress call passes in the history and either
 * fills and shows both or, with no runs, gives up their place. Series, axes and tips share one
 * horizontal scale, the run number. The tip text for each point is built while the series are
 * filled and stored under that number, and hovering looks it up again.
 */
#include "progresswindow.h"

#include <QCursor>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineSeries>
#include <QLocale>
#include <QPushButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValueAxis>
#include <QtCharts/QChartView>
#include <algorithm>
#include <cmath>

#include "keyboardpicture.h"

namespace keyloft {

namespace {

// A step of 1, 2 or 5 times a power of ten that puts at most `ticks` ticks
// on `span`.
double niceStep(double span, int ticks) {
  // The floor of 1 keeps steps whole, as they count runs. A span of 37 with 10 ticks gives 3.7, so
  // power is 1 and the step is 5.
  const double raw = std::max(1.0, span / ticks);
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0})
    if (m * power >= raw) return m * power;
  // Reached when raw is more than five times the power: a span of 640 with 10 ticks gives 64, past
  // 50, so the step is 100.
  return 10.0 * power;
}

// Rounds to a whole number, so 99.6 reads as 100%.
QString percent(double v) {
  return QString::number(v, 'f', 0) + u'%';
}

}  // namespace

ProgressWindow::ProgressWindow(QWidget* parent, const QString& lessonTitle)
    : QDialog(parent,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("progressWindow"));
  setWindowTitle(QStringLiteral("Progress: %1").arg(lessonTitle));
  auto* layout = new QVBoxLayout(this);

  status_ = new QLabel(QStringLiteral("Reading your progress\u2026"), this);
  status_->setObjectName(QStringLiteral("progressStatus"));
  QFont big = status_->font();
  big.setPointSizeF(big.pointSizeF() * 1.3);
  status_->setFont(big);
  layout->addWidget(status_);

  auto* chart = new QChart;
  chart->setTitle(QStringLiteral("Speed and accuracy, run by run"));
  chart->legend()->setAlignment(Qt::AlignBottom);
  chart->setBackgroundRoundness(0);
  speed_ = new QLineSeries(chart);
  speed_->setName(QStringLiteral("Speed (characters per minute)"));
  accuracy_ = new QLineSeries(chart);
  accuracy_->setName(QStringLiteral("Accuracy (% right)"));
  for (auto [series, colour] : {std::pair{speed_, speedColour()}, std::pair{accuracy_, accuracyColour()}}) {
    QPen pen(colour);
    pen.setWidth(2);
    series->setPen(pen);
    series->setColor(colour);
    series->setPointsVisible(true);
    series->setMarkerSize(7);
    chart->addSeries(series);
  }
  auto* runs = runsAxis_ = new QValueAxis(chart);
  runs->setTitleText(QStringLiteral("Run"));
  runs->setLabelFormat(QStringLiteral("%d"));
  runs->setTickType(QValueAxis::TicksDynamic);
  // Ticks fall on multiples of the interval counted from 0, so they stay on whole run numbers
  // although the range starts at 0.5.
  runs->setTickAnchor(0);
  auto* cpm = speedAxis_ = new QValueAxis(chart);
  cpm->setTitleText(QStringLiteral("characters/min"));
  cpm->setLabelFormat(QStringLiteral("%d"));
  auto* right = new QValueAxis(chart);
  right->setTitleText(QStringLiteral("% right"));
  // A little beyond 0 and 100, so a point there shows whole, not cut by
  // the plot's edge; the ticks stay at 0, 20 ... 100.
  right->setRange(-10, 110);
  right->setTickType(QValueAxis::TicksDynamic);
  right->setTickAnchor(0);
  right->setTickInterval(20);
  right->setLabelFormat(QStringLiteral("%d"));
  chart->addAxis(runs, Qt::AlignBottom);
  chart->addAxis(cpm, Qt::AlignLeft);
  chart->addAxis(right, Qt::AlignRight);
  // A series can only be attached to an axis its chart already holds, so this follows the
  // addSeries and addAxis calls. Both series share the run axis, but each has its own vertical
  // one.
  for (QLineSeries* series : {speed_, accuracy_}) {
    series->attachAxis(runs);
    connect(series, &QLineSeries::hovered, this, [this](const QPointF& point, bool over) {
      const QString tip = over ? pointTip(point.x()) : QString();
      if (tip.isEmpty())
        QToolTip::hideText();
      else
        QToolTip::showText(QCursor::pos(), tip, chartView_);
    });
  }
  speed_->attachAxis(cpm);
  accuracy_->attachAxis(right);

  chartView_ = new QChartView(chart, this);
  chartView_->setObjectName(QStringLiteral("progressChart"));
  chartView_->setRenderHint(QPainter::Antialiasing);
  chartView_->setMinimumSize(600, 280);
  layout->addWidget(chartView_, 1);

  keyboard_ = new KeyboardPicture(this);
  keyboard_->setObjectName(QStringLiteral("progressKeyboard"));
  layout->addWidget(keyboard_, 0, Qt::AlignHCenter);
  // Until the history is read there is nothing to chart: axes of nothing
  // would read as figures. Their place is kept, so the window opens at the
  // size it keeps and where it is centred.
  for (QWidget* w : {static_cast<QWidget*>(chartView_), static_cast<QWidget*>(keyboard_)}) {
    QSizePolicy policy = w->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    w->setSizePolicy(policy);
    w->hide();
  }

  notes_ = new QLabel(this);
  notes_->setObjectName(QStringLiteral("progressNotes"));
  notes_->setWordWrap(true);
  // Notes can carry a write problem's text, which is shown as it stands and never read as markup.
  notes_->setTextFormat(Qt::PlainText);
  notes_->hide();
  layout->addWidget(notes_);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

// ProgressView's destructor is protected, so a holder of that interface deletes the window through
// this pointer.
QDialog* ProgressWindow::dialog() {
  return this;
}

void ProgressWindow::showProgress(const LessonProgress& progress, const std::string& writeProblem) {
  const auto points = chartPoints(progress.runs, maxChartPoints);
  std::vector<std::string> notes = progressNotes(progress, writeProblem);
  // The average is rounded up: 1000 runs in 300 points gives 4. With no runs both sizes are 0 and
  // the division is not reached.
  if (points.size() < progress.runs.size())
    notes.insert(notes.begin(),
                 "Each point stands for about " +
                     std::to_string((progress.runs.size() + points.size() - 1) / points.size()) + " runs.");
  QStringList noteLines;
  for (const auto& n : notes) noteLines << QString::fromStdString(n);
  notes_->setText(noteLines.join(u'\n'));
  notes_->setVisible(!noteLines.isEmpty());

  if (progress.runs.empty()) {
    status_->setText(progress.scan.problem ? QStringLiteral("Your progress could not be read.")
                                           : QStringLiteral("No runs of this lesson yet"));
    // An empty chart and a blank keyboard would say nothing the line above
    // does not: they go, and so does their place.
    for (QWidget* w : {static_cast<QWidget*>(chartView_), static_cast<QWidget*>(keyboard_)}) {
      QSizePolicy policy = w->sizePolicy();
      policy.setRetainSizeWhenHidden(false);
      w->setSizePolicy(policy);
      w->hide();
    }
    // Shrinks the window to what is left, now that the hidden widgets hold no place.
    adjustSize();
    return;
  }
  const int n = static_cast<int>(progress.runs.size());
  status_->setText(n == 1 ? QStringLiteral("One run of this lesson")
                          : QStringLiteral("%1 runs of this lesson").arg(n));

  // Each point at the number of its (last) run, in time order.
  QList<QPointF> speed, accuracy;
  double fastest = 0;
  int run = 0;
  // Tips of an earlier call would otherwise answer for run numbers that no longer have a point.
  tips_.clear();
  const QLocale locale;
  for (const ChartPoint& p : points) {
    // Points standing for 4, 4 and 2 runs land at 4, 8 and 10, and the last tip reads "Runs 9 to
    // 10".
    const int first = run + 1;
    run += p.runs;
    const double x = run;
    QString tip = p.runs == 1 ? QStringLiteral("Run %1").arg(run)
                              : QStringLiteral("Runs %1 to %2, their mean").arg(first).arg(run);
    tip +=
        QStringLiteral(", ") + locale.toString(QDateTime::fromSecsSinceEpoch(p.time), QLocale::ShortFormat);
    // A point without a speed is left out of this line only; its runs still count, so later points
    // keep their place.
    if (p.charactersPerMinute) {
      speed.append(QPointF(x, *p.charactersPerMinute));
      fastest = std::max(fastest, *p.charactersPerMinute);
      tip += QStringLiteral("\n%1 characters per minute").arg(std::lround(*p.charactersPerMinute));
    }
    if (p.accuracy) {
      accuracy.append(QPointF(x, *p.accuracy));
      tip += QStringLiteral("\n") + percent(*p.accuracy) + QStringLiteral(" right");
    }
    tips_.insert(run, tip);
  }
  speed_->replace(speed);
  accuracy_->replace(accuracy);

  // Half a run either side, so the first and last points show whole.
  runsAxis_->setRange(0.5, run + 0.5);
  // 37 runs give a step of 5, so the ticks run from 5 to 35.
  runsAxis_->setTickInterval(niceStep(run, 10));
  // The margin keeps the fastest point below the top edge: 200 gives about 230 before rounding to
  // even ticks. With no speeds at all the axis still spans 10.
  speedAxis_->setRange(0, std::max(10.0, fastest * 1.15));
  speedAxis_->applyNiceNumbers();

  keyboard_->setProgress(progress);
  chartView_->show();
  keyboard_->show();
}

// Hovering can report a spot on the line between two points, so the number is rounded to the
// nearest run. With points at 4 and 8, 4.3 finds the tip of 4, while 5.8 becomes 6, has no entry
// and gives an empty string, which hides the tip.
QString ProgressWindow::pointTip(double runNumber) const {
  return tips_.value(static_cast<int>(std::lround(runNumber)));
}

}  // namespace keyloft
