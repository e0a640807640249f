#pragma once
// The message boxes of a screenshot test accepted, so a form that asks something can be
// pictured. Header only: the tests that include it link Qt Widgets.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace testsupport {

// While it lives, accepts each message box once it is up: its default button, else its first.
class AceptaCajasQt {
  public:
    AceptaCajasQt() {
        QObject::connect(&timer_, &QTimer::timeout, [] {
            auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!caja) return;
            QAbstractButton* b = caja->defaultButton();
            if (!b && !caja->buttons().isEmpty()) b = caja->buttons().front();
            if (b) b->click();
        });
        timer_.start(100);
    }
    // Leaves the boxes that come after to the test.
    void Detiene() { timer_.stop(); }

  private:
    QTimer timer_;
};

}  // namespace testsupport
