#pragma once

#include <QIcon>
#include <QList>
#include <QObject>

namespace zazirev {

// A list of same-sized images that controls refer to by index (the tray icon's animation).
class TImageList final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    int Count() const { return static_cast<int>(images_.size()); }
    QIcon image(int index) const { return images_.value(index); }
    void add(const QIcon& image) { images_.append(image); }
    void clear() { images_.clear(); }

private:
    QList<QIcon> images_;
};

}  // namespace zazirev
