// The raw side of the start-up benchmark: a bare Qt window with a menu and a status
// bar, shown maximised as the program's main window is, reporting through the pipe
// given as its argument once it is on screen (on the next pass of the event loop after
// the show, as the Qt host's shown hook does).
#include <unistd.h>

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const int fd = std::atoi(argv[1]);
    int n = 1;
    QApplication app(n, argv);
    QMainWindow w;
    w.setWindowTitle("Tekal");
    w.menuBar()->addMenu("&Archivo")->addAction("&Salir");
    w.statusBar()->showMessage("VOR");
    w.showMaximized();
    w.raise();
    w.activateWindow();
    QTimer::singleShot(0, &w, [fd] {
        const char listo = '1';
        (void)!write(fd, &listo, 1);
        _exit(0);
    });
    return app.exec();
}
