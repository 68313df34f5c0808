#include <QGuiApplication>
#include <cstdio>

#include "app/app_globals.h"
#include "app/app_icon.h"
#include "app/bring_to_front.h"
#include "app/command_line.h"
#include "app/main_form.h"
#include "app/save_at_exit.h"
#include "app/single_instance.h"
#include "app/termination_signals.h"
#include "desktop/unexpected_error.h"

int main(int argc, char** argv) {
    const zazirev::CommandLineOutcome command = zazirev::ParseCommandLine(
        zazirev::ArgumentList(argc, argv), QStringLiteral(ZAZIREV_VERSION));
    if (!command.run) return zazirev::PrintOutcome(command);

    zazirev::ZazirevApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zazirev"));
    QGuiApplication::setDesktopFileName(QStringLiteral(ZAZIREV_APP_ID));
    QApplication::setWindowIcon(zazirev::ApplicationIcon());

    // One collector per user and display. A later start hands over to the running one before it
    // touches any file.
    zazirev::SingleInstance instance(
        zazirev::SingleInstance::RuntimeFolder(),
        zazirev::SingleInstance::NameForDisplay(zazirev::SingleInstance::CurrentDisplay()));
    if (instance.claim() == zazirev::SingleInstance::Claim::Secondary) {
        if (instance.activateRunning()) return 0;
        // Not answering may mean it has just ended; then this start is the one.
        if (instance.claim() == zazirev::SingleInstance::Claim::Secondary) {
            std::fputs("zazirev: Zazirev is already running but did not answer\n", stderr);
            return 1;
        }
    }

    const zazirev::AppGlobals globals = zazirev::InitGlobals();
    zazirev::TMainForm form(globals);
    QObject::connect(&instance, &zazirev::SingleInstance::activationRequested, &form, [&form] {
        // A window put away in the tray comes back as a click on the tray icon brings it.
        if (!form.isVisible() && !QApplication::activeModalWidget()) form.TrayIconClick();
        zazirev::BringToFront(form);
    });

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
