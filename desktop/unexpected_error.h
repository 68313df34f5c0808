#pragma once

#include <QApplication>
#include <exception>
#include <functional>

namespace zazirev {

// Shows the error's text in the error box and logs it. The program goes on afterwards.
void ReportUnexpectedError(const std::exception& error);

// Runs one event delivery; an exception that leaves it is reported as an unexpected error and
// the event counts as not handled. The exception never reaches the event loop.
bool DeliverReportingErrors(const std::function<bool()>& deliver);

// The application object: every event handler runs inside DeliverReportingErrors, so an error
// in a handler ends that handler only.
class ZazirevApplication : public QApplication {
public:
    ZazirevApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace zazirev
