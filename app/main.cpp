#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zazirev"));
    QApplication::setDesktopFileName(QStringLiteral(ZAZIREV_APP_ID));
    QLabel window(QStringLiteral("Zazirev: the main window is being built."));
    window.setWindowTitle(QStringLiteral("  Zazirev - a clipboard monitor utility"));
    window.resize(642, 714);
    window.show();
    return app.exec();
}
