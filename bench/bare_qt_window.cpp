// The floor for start-up figures: an empty Qt main window with a title, nothing else.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("  Zazirev - a clipboard monitor utility"));
    window.resize(642, 714);
    window.show();
    return app.exec();
}
