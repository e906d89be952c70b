#pragma once
// Help > Progress: one lesson's runs as a chart of speed and accuracy over
// the dates, and the keyboard coloured by misses. It opens at once, empty and
// saying that it reads; the history is read on the history's own thread and
// handed in with showProgress(), so a slow or stuck disc never freezes the drill.
// Built into the progress module (progressview.h), never into the program.
#include <QDialog>
#include <string>

#include "lessonprogress.h"
#include "progressview.h"

class QChartView;
class QDateTimeAxis;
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

  static QColor speedColour() { return QColor(0x1F, 0x5F, 0xBF); }
  static QColor accuracyColour() { return QColor(0x1E, 0x90, 0x3C); }

 private:
  QLabel* status_ = nullptr;
  QChartView* chartView_ = nullptr;
  QLineSeries *speed_ = nullptr, *accuracy_ = nullptr;
  QDateTimeAxis* dates_ = nullptr;
  QValueAxis* speedAxis_ = nullptr;
  KeyboardPicture* keyboard_ = nullptr;
  QLabel* notes_ = nullptr;
};

}  // namespace keyloft
