#pragma once

#include <QColor>
#include <QLabel>
#include <QString>
#include <functional>

namespace zazirev {

// A label whose caption is a web link: a hand cursor, the hover colour and an underline while
// the pointer is over it, the link opened by the desktop on a click (or on Enter or Space when
// it has the keyboard focus), and the visited colour once an opening has succeeded.
class THyperlinkLabel : public QLabel {
    Q_OBJECT
public:
    // Asked before the link is opened; may change canActivate either way.
    using TOnLinkActivating = std::function<void(THyperlinkLabel* sender, bool& canActivate)>;

    explicit THyperlinkLabel(QWidget* owner = nullptr);

    bool About() const { return FAbout; }
    void setAbout(bool value);  // true shows the component's note; the value stays false
    const QString& Link() const { return FLink; }
    void setLink(const QString& value);
    bool LinkHint() const { return FAutoHint; }
    void setLinkHint(bool value) { FAutoHint = value; }
    bool Visited() const { return FVisited; }
    void setVisited(bool value);
    QColor VisitedColor() const { return FVisitedCl; }
    void setVisitedColor(const QColor& value);
    QColor NotVisitedColor() const { return FNVisitedCl; }
    void setNotVisitedColor(const QColor& value);
    QColor OverColor() const { return FOverCl; }
    void setOverColor(const QColor& value);
    void setOnLinkActivating(TOnLinkActivating handler) { FOnLinkActivating = std::move(handler); }

    bool MouseOver() const { return FMouseOver; }
    QColor CaptionColor() const;

    // Raises clicked(), then visits the link.
    void Click();
    // Opens the link when CanActivateLink allows it; Visited then tells whether it opened.
    void Visit();

Q_SIGNALS:
    void clicked();
    void mouseEntered();  // OnMouseEnter
    void mouseLeft();     // OnMouseLeave

protected:
    virtual bool CanActivateLink();

    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setCaptionColor(const QColor& colour);
    void setUnderline(bool on);
    QColor restingColor() const { return FVisited ? FVisitedCl : FNVisitedCl; }

    bool FAbout = false;
    bool FMouseOver = false;
    QString FLink;
    bool FAutoHint = false;
    bool FVisited = false;
    QColor FVisitedCl{128, 0, 128};
    QColor FNVisitedCl{0, 0, 255};
    QColor FOverCl{255, 0, 0};
    TOnLinkActivating FOnLinkActivating;
    bool pressed_ = false;  // a left press began on the label; its release there is a click
};

}  // namespace zazirev
