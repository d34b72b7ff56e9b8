#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <vector>

namespace orv {

// One tooltip for a whole row: installed on the row (`owner`) and its parts,
// it shows `text` at the pointer (18 right, 20 down) with the owner as the
// tooltip's widget, so the tooltip does not jump or flicker while the pointer
// moves between the row's parts. An empty text hides any tooltip. Owned by
// the owner.
class StableToolTipFilter : public QObject {
    Q_OBJECT

public:
    static constexpr int OFFSET_X = 18;
    static constexpr int OFFSET_Y = 20;

    StableToolTipFilter(QWidget* tooltip_owner, const QString& tooltip_text);

    QPointer<QWidget> owner;
    QString text;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Installs one StableToolTipFilter on `owner` and every part, after clearing
// their own tooltips; nothing at all when `text` is empty (the native
// tooltips stay). Returns the filter, or null when none was installed.
StableToolTipFilter* _install_stable_tooltip(QWidget* owner, const QString& text, const std::vector<QWidget*>& parts = {});

}  // namespace orv
