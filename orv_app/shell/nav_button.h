#pragma once

#include <QPushButton>
#include <QString>

namespace orv {

// A sidebar button that opens one page. Its look comes from the style sheet
// through the object name and the `active` property; its icon is tinted with
// the accent while its page is shown.
class NavButton : public QPushButton {
    Q_OBJECT

public:
    static constexpr int ICON_SIZE = 18;

    NavButton(const QString& page_id, const QString& text, const QString& icon_file, QWidget* parent = nullptr);

    // Marks the button as the current page's (or not), re-tints its icon and
    // re-polishes its style so the change shows at once.
    void set_active(bool active);
    bool is_active() const;
    QString page_id() const;

private:
    QString page_id_;
    QString icon_file_;
    bool active_ = false;
};

}  // namespace orv
