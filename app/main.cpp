#include <QGuiApplication>

#include "app/app_globals.h"
#include "app/app_icon.h"
#include "app/main_form.h"
#include "app/save_at_exit.h"
#include "app/termination_signals.h"
#include "desktop/unexpected_error.h"

int main(int argc, char** argv) {
    zazirev::ZazirevApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zazirev"));
    QGuiApplication::setDesktopFileName(QStringLiteral(ZAZIREV_APP_ID));
    QApplication::setWindowIcon(zazirev::ApplicationIcon());

    const zazirev::AppGlobals globals = zazirev::InitGlobals();
    zazirev::TMainForm form(globals);

    // Caught from the start: a signal while the first-run box is up saves too. A signal ends
    // the process, as its sender expects.
    zazirev::TerminationSignals signals;
    QObject::connect(&signals, &zazirev::TerminationSignals::received, &form, [&form] {
        form.WMEndSession();
        // A box open at the time (the first-run box) runs its own loop, which quit() leaves
        // running.
        QApplication::closeAllWindows();
        QApplication::quit();
    });
    // A commit request may be a mere checkpoint: the files are saved and the program runs on.
    // The real end of the session comes as a quit, which closes the window.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &form,
                     [&form] { form.CommitData(); });
    // A broken display connection ends the process in Qt's X11 backend through exit().
    const zazirev::SaveAtExit saveAtDisplayLoss([&form] { form.SaveBeforeExitWithoutDisplay(); });

    form.InitAfterCreate();
    if (form.IsExitSaved()) return 0;  // ended during start-up
    form.show();
    return app.exec();
}
