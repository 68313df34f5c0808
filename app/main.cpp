#include <QGuiApplication>

#include "app/app_globals.h"
#include "app/app_icon.h"
#include "app/main_form.h"
#include "app/termination_signals.h"
#include "desktop/unexpected_error.h"

int main(int argc, char** argv) {
    zazirev::ZazirevApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zazirev"));
    QGuiApplication::setDesktopFileName(QStringLiteral(ZAZIREV_APP_ID));
    QApplication::setWindowIcon(zazirev::ApplicationIcon());

    const zazirev::AppGlobals globals = zazirev::InitGlobals();
    zazirev::TMainForm form(globals);
    form.InitAfterCreate();

    // The session manager's commit request and the termination signals end the session the
    // same way: one full save. A signal also ends the process, as its sender expects.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &form,
                     [&form] { form.WMEndSession(); });
    zazirev::TerminationSignals signals;
    QObject::connect(&signals, &zazirev::TerminationSignals::received, &form, [&form] {
        form.WMEndSession();
        QApplication::quit();
    });

    form.show();
    return app.exec();
}
