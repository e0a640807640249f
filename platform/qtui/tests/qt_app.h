#pragma once
// One QApplication for the whole test binary, created on first use (tests run with
// QT_QPA_PLATFORM=offscreen).
#include <QApplication>
#include <QTimer>
#include <functional>

namespace qtui::test {

inline QApplication& App() {
    if (auto* running = qobject_cast<QApplication*>(QCoreApplication::instance())) return *running;
    static int argc = 1;
    static char name[] = "qtui_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// Runs fn once the next modal window is up (polling, so it also works when the modal
// loop starts later than the call), then stops polling.
inline void WhenModal(std::function<void(QWidget*)> fn) {
    auto* timer = new QTimer(&App());
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, fn] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            fn(modal);
        }
    });
    timer->start();
}

}  // namespace qtui::test
