// The floor of the key-to-paint figure over X: a window of the drill's size,
// with a menu bar, that types the lesson of the Keyloft folder it is given
// on a headless form as the keys arrive and repaints, for each key, the
// cells the form's boards report changed, each a fill and its character laid
// out once. Nothing else is on it and nothing else repaints.
//
//   bench_xkeys_floor keyloft_folder
#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>
#include <QStaticText>
#include <cstdio>
#include <vector>

#include "frmkeyloft.h"
#include "lessonfixture.h"

namespace {

class Cells : public QWidget {
 public:
  explicit Cells(keyloft::frmKeyloft& form) : form_(form) {
    setFixedSize(989, 184);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    font_.setFamily(QStringLiteral("Liberation Sans"));
    font_.setPixelSize(16);
    for (keyloft::Board* b :
         {&form.lblMessage0, &form.lblFromCoach7, &form.lblFromStudent8, &form.lblMessage1})
      b->setListener([this, b](int i) {
        const keyloft::Rect& r = b->cell(i).rect;
        changed_.push_back(
            {QRect(r.left, r.top, r.width, r.height), QByteArray::fromStdString(b->cell(i).caption)});
      });
  }

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    changed_.clear();
    const QByteArray typed = e->text().toLatin1();
    form_.keyDown(typed.isEmpty() ? 0 : bench::virtualKey(typed[0]), 0);
    for (char c : typed) form_.keyPress(static_cast<unsigned char>(c));
    for (const auto& cell : changed_) update(cell.rect);
  }
  void keyReleaseEvent(QKeyEvent* e) override {
    const int vk = e->text().isEmpty() ? 0 : bench::virtualKey(e->text().toLatin1()[0]);
    form_.keyUp(vk, 0);
    form_.textBox2KeyUp(vk, 0);
  }
  void paintEvent(QPaintEvent* e) override {
    QPainter p(this);
    p.setFont(font_);
    for (const auto& cell : changed_) {
      if (!e->region().intersects(cell.rect)) continue;
      auto it = laidOut_.find(cell.caption);
      if (it == laidOut_.end())
        it = laidOut_.insert(cell.caption, QStaticText(QString::fromLatin1(cell.caption)));
      p.fillRect(cell.rect, QColor(192, 255, 192));
      p.drawStaticText(cell.rect.topLeft(), *it);
    }
  }

 private:
  struct Changed {
    QRect rect;
    QByteArray caption;
  };
  keyloft::frmKeyloft& form_;
  std::vector<Changed> changed_;
  QFont font_;
  QHash<QByteArray, QStaticText> laidOut_;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: bench_xkeys_floor keyloft_folder\n");
    return 2;
  }
  suitetest::FakePlatform platform;
  keyloft::frmKeyloft form(platform);
  form.create();
  if (!form.load(argv[1])) {
    std::fprintf(stderr, "bench_xkeys_floor: the lesson in %s does not load\n", argv[1]);
    return 2;
  }
  QMainWindow window;
  window.menuBar()->addMenu(QStringLiteral("Quit"));
  window.menuBar()->addMenu(QStringLiteral("Help"));
  auto* cells = new Cells(form);
  window.setCentralWidget(cells);
  cells->setFocus();
  window.show();
  return app.exec();
}
