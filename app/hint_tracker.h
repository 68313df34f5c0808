#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class QWidget;

namespace zazirev {

// The application's current hint: the hint of the widget under the pointer or of its nearest
// ancestor that has one, or, while a menu is open, the hint of its highlighted entry; empty when
// there is none. Hints are the `hintProperty` of widgets and actions.
//
// It watches enter, leave and menu events of the whole application and reports each change of
// the current hint once, after the event that caused it has been handled (so moving from one
// control to its neighbour does not pass through the empty hint of their parent).
class HintTracker : public QObject {
    Q_OBJECT
public:
    explicit HintTracker(const char* hintProperty, QObject* parent = nullptr);
    ~HintTracker() override;

    QString currentHint() const { return hint_; }
    // The hint a widget shows: its own, or its nearest ancestor's; a menu's is its highlighted
    // entry's.
    QString hintOf(const QWidget* widget) const;

Q_SIGNALS:
    void hintChanged(const QString& hint);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void update();

    const char* property_;
    QPointer<QWidget> underPointer_;
    QString hint_;
    QTimer settle_;
};

}  // namespace zazirev
