#include "app/hint_look.h"

#include <QApplication>
#include <QHelpEvent>
#include <QPalette>
#include <QPointer>
#include <QProxyStyle>
#include <QToolTip>
#include <QWidget>
#include <algorithm>

namespace zazirev {
namespace {

int hidePauseMs = kDefaultHintHidePauseMs;
bool tooltipsEnabled = true;

// Qt shows a tooltip after SH_ToolTip_WakeUpDelay of rest, and takes a fixed 20 ms instead while
// its "fall asleep" timer runs. That timer starts when a tooltip shows and lasts
// SH_ToolTip_FallAsleepDelay, so it is the time during which moving to the next control is
// quick. Tying it to the hide pause keeps the quick path open exactly while a tooltip can be up.
class HintTimingStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_ToolTip_WakeUpDelay) return kHintPauseMs;
        if (hint == SH_ToolTip_FallAsleepDelay) return hidePauseMs;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// Shows each widget's tooltip for the hide pause, or none while tooltips are off.
class TooltipPresenter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ToolTip || !watched->isWidgetType()) return false;
        if (!tooltipsEnabled) return true;
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->toolTip().isEmpty()) return false;  // the parent's tooltip, if any
        const auto* help = static_cast<QHelpEvent*>(event);
        QToolTip::showText(help->globalPos(), widget->toolTip(), widget, QRect(), hidePauseMs);
        return true;
    }
};

QPointer<TooltipPresenter> presenter;

}  // namespace

QColor hintColor() {
    return QColor(144, 192, 192);
}

void ApplyHintLook() {
    QPalette palette = QToolTip::palette();
    palette.setColor(QPalette::ToolTipBase, hintColor());
    palette.setColor(QPalette::ToolTipText, Qt::black);
    QToolTip::setPalette(palette);
    if (!dynamic_cast<HintTimingStyle*>(QApplication::style()))
        QApplication::setStyle(new HintTimingStyle(QApplication::style()->name()));
    if (!presenter) {
        presenter = new TooltipPresenter(qApp);
        qApp->installEventFilter(presenter);
    }
}

void SetHintHidePause(int milliseconds) {
    hidePauseMs = std::max(1, milliseconds);
}

int HintHidePause() {
    return hidePauseMs;
}

void SetTooltipsEnabled(bool enabled) {
    tooltipsEnabled = enabled;
    if (!enabled) QToolTip::hideText();
}

bool TooltipsEnabled() {
    return tooltipsEnabled;
}

}  // namespace zazirev
