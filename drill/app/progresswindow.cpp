/*
 * Builds the progress dialog empty and fills it later from the history that was read. The
 * constructor makes every widget once, with a status line saying that reading is under way;
 * showProgress then sets the notes, the status, both series, the axis ranges and the keyboard.
 * Speed and accuracy share the date axis but each has its own vertical axis. A history without
 * runs hides the chart and keyboard and returns before the code that needs a first and a last
 * point.
 */
#include "progresswindow.h"

#include <QDateTime>
#include <QDateTimeAxis>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValueAxis>
#include <QtCharts/QChartView>
#include <algorithm>

#include "keyboardpicture.h"

namespace keyloft {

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

  // The series and axes are children of the chart, and the chart view takes the chart over, so
  // nothing here is deleted by hand.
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
    // A single run gives no line to draw, so its marker is all that shows.
    series->setPointsVisible(true);
    series->setMarkerSize(7);
    chart->addSeries(series);
  }
  auto* dates = dates_ = new QDateTimeAxis(chart);
  dates->setTitleText(QStringLiteral("Date"));
  dates->setTickCount(5);
  auto* cpm = speedAxis_ = new QValueAxis(chart);
  cpm->setTitleText(QStringLiteral("characters/min"));
  cpm->setLabelFormat(QStringLiteral("%d"));
  auto* percent = new QValueAxis(chart);
  percent->setTitleText(QStringLiteral("% right"));
  percent->setRange(0, 100);
  percent->setLabelFormat(QStringLiteral("%d"));
  chart->addAxis(dates, Qt::AlignBottom);
  chart->addAxis(cpm, Qt::AlignLeft);
  chart->addAxis(percent, Qt::AlignRight);
  // A series can attach an axis only when both are already on the same chart, so this follows
  // addSeries and addAxis.
  speed_->attachAxis(dates);
  speed_->attachAxis(cpm);
  accuracy_->attachAxis(dates);
  accuracy_->attachAxis(percent);

  chartView_ = new QChartView(chart, this);
  chartView_->setObjectName(QStringLiteral("progressChart"));
  chartView_->setRenderHint(QPainter::Antialiasing);
  chartView_->setMinimumSize(600, 280);
  layout->addWidget(chartView_, 1);

  keyboard_ = new KeyboardPicture(this);
  keyboard_->setObjectName(QStringLiteral("progressKeyboard"));
  layout->addWidget(keyboard_, 0, Qt::AlignHCenter);

  notes_ = new QLabel(this);
  notes_->setObjectName(QStringLiteral("progressNotes"));
  notes_->setWordWrap(true);
  // Keeps a '<' in a note from being read as rich text.
  notes_->setTextFormat(Qt::PlainText);
  notes_->hide();
  layout->addWidget(notes_);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

QDialog* ProgressWindow::dialog() {
  return this;
}

void ProgressWindow::showProgress(const LessonProgress& progress, const std::string& writeProblem) {
  const auto points = chartPoints(progress.runs, maxChartPoints);
  std::vector<std::string> notes = progressNotes(progress, writeProblem);
  // Fewer points than runs means runs were merged. The division rounds up: 1100 runs on 500 points
  // give 1599 / 500 = 3. It relies on chartPoints returning at least one point for a non-empty
  // history, as do front() and back() below.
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
    // An empty chart and a blank keyboard would say nothing the line above does not.
    chartView_->hide();
    keyboard_->hide();
    adjustSize();
    return;
  }
  const int n = static_cast<int>(progress.runs.size());
  status_->setText(n == 1 ? QStringLiteral("One run of this lesson")
                          : QStringLiteral("%1 runs of this lesson").arg(n));

  QList<QPointF> speed, accuracy;
  double fastest = 0;
  for (const ChartPoint& p : points) {
    // Run times are in seconds, while QDateTimeAxis places points by milliseconds since the epoch.
    const double x = static_cast<double>(p.time) * 1000.0;
    // A point may lack either value and is then left out of that series alone, so the two lines
    // can differ in length.
    if (p.charactersPerMinute) {
      speed.append(QPointF(x, *p.charactersPerMinute));
      fastest = std::max(fastest, *p.charactersPerMinute);
    }
    if (p.accuracy) accuracy.append(QPointF(x, *p.accuracy));
  }
  speed_->replace(speed);
  accuracy_->replace(accuracy);

  // A day's margin either side, so one run or one day's runs still spread out.
  const std::int64_t first = points.front().time, last = points.back().time;
  // Covers spans under two days, not just one date; the labels then need the hour to tell the
  // ticks apart.
  const bool oneDay = last - first < 2 * 86400;
  dates_->setFormat(oneDay ? QStringLiteral("d MMM hh:mm") : QStringLiteral("d MMM yyyy"));
  // A twentieth of the span, but at least an hour for short spans and a day for longer ones: 10
  // days give 43200 s, raised to 86400, and 40 days give 172800. The minimum also keeps the range
  // from being empty when there is one run.
  const std::int64_t pad = std::max<std::int64_t>((last - first) / 20, oneDay ? 3600 : 86400);
  dates_->setRange(QDateTime::fromSecsSinceEpoch(first - pad), QDateTime::fromSecsSinceEpoch(last + pad));
  // Leaves 15% above the fastest point, so 200 gives 230. The floor of 10 keeps a usable range
  // when no point has a speed.
  speedAxis_->setRange(0, std::max(10.0, fastest * 1.15));
  speedAxis_->applyNiceNumbers();

  keyboard_->setProgress(progress);
}

}  // namespace keyloft
