#pragma once

#include <QPoint>
#include <QPointer>
#include <QString>
#include <QUrl>

class QAction;
class QMenu;
class QWidget;

namespace orv {

// What the pages' operations and the sidebar's menus ask or tell the user,
// behind one interface so that tests and the gallery answer without a modal
// loop.
class WindowDialogs {
public:
    virtual ~WindowDialogs() = default;
    virtual void show_information(const QString& title, const QString& text) = 0;
    virtual void show_warning(const QString& title, const QString& text) = 0;
    // A question with OK and Cancel, Cancel the default unless `ok_default`;
    // true only for OK (Escape and closing the box count as Cancel).
    virtual bool confirm_ok_cancel(const QString& title, const QString& text, bool ok_default) = 0;
    // A question with Yes and No, Yes the default; true only for Yes.
    virtual bool ask_yes_no(const QString& title, const QString& text) = 0;
    // Opens a web page in the system's browser.
    virtual bool open_url(const QUrl& url) = 0;
    // Runs `menu` at `global_position`; the chosen entry, or nullptr when the
    // menu was dismissed.
    virtual QAction* exec_menu(QMenu& menu, const QPoint& global_position) = 0;
};

// Message boxes and pop-up menus over the main window.
class WidgetWindowDialogs final : public WindowDialogs {
public:
    explicit WidgetWindowDialogs(QWidget* window);

    void show_information(const QString& title, const QString& text) override;
    void show_warning(const QString& title, const QString& text) override;
    bool confirm_ok_cancel(const QString& title, const QString& text, bool ok_default) override;
    bool ask_yes_no(const QString& title, const QString& text) override;
    bool open_url(const QUrl& url) override;
    QAction* exec_menu(QMenu& menu, const QPoint& global_position) override;

private:
    QPointer<QWidget> window_;
};

// Tells nobody, cancels every question and dismisses every menu: for windows
// with nobody in front of them.
class DismissingWindowDialogs final : public WindowDialogs {
public:
    void show_information(const QString&, const QString&) override {}
    void show_warning(const QString&, const QString&) override {}
    bool confirm_ok_cancel(const QString&, const QString&, bool) override { return false; }
    bool ask_yes_no(const QString&, const QString&) override { return false; }
    bool open_url(const QUrl&) override { return false; }
    QAction* exec_menu(QMenu&, const QPoint&) override { return nullptr; }
};

}  // namespace orv
