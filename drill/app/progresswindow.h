#pragma once
// Help > Progress: one lesson's runs as a chart of speed and accuracy run by
// run (a run's date is on its point's tooltip: runs minutes apart would pile
// up on an axis of dates), and the keyboard coloured by misses. It opens at
// once at its full size, saying that it reads and showing nothing of the
// chart; the history is read on the history's own thread and handed in with
// showProgress(), so a slow or stuck disc never freezes the drill.
// Built into the progress module (progressview.h), never into the program.
#include <QDialog>
#include <QMap>
#include <string>

#include "lessonprogress.h"
#include "progressview.h"

class QChartView;
class QLabel;
class QLineSeries;
class QValueAxis;

namespace keyloft {

class KeyboardPicture;

class ProgressWindow : public QDialog, public ProgressView {
 public:
  ProgressWindow(QWidget* parent, const QString& lessonTitle);

  QDialog* dialog() override;
  void showProgress(const LessonProgress& progress, const std::string& writeProblem) override;

  // Past this many runs a point of the chart is the mean of several.
  static constexpr std::size_t maxChartPoints = 500;

  QChartView* chartView() const { return chartView_; }
  QLineSeries* speedSeries() const { return speed_; }
  QLineSeries* accuracySeries() const { return accuracy_; }
  KeyboardPicture* keyboard() const { return keyboard_; }
  QLabel* status() const { return status_; }
  QLabel* notes() const { return notes_; }

  // The tooltip of the chart's point for this run number (the x of both
  // series); empty where there is none.
  QString pointTip(double runNumber) const;

  static QColor speedColour() { return QColor(0x1F, 0x5F, 0xBF); }
  static QColor accuracyColour() { return QColor(0x1E, 0x90, 0x3C); }

 private:
  QLabel* status_ = nullptr;
  QChartView* chartView_ = nullptr;
  QLineSeries *speed_ = nullptr, *accuracy_ = nullptr;
  QValueAxis *runsAxis_ = nullptr, *speedAxis_ = nullptr;
  QMap<int, QString> tips_;  // by the run number a point stands at
  KeyboardPicture* keyboard_ = nullptr;
  QLabel* notes_ = nullptr;
};

}  // namespace keyloft
