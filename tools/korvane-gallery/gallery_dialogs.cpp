/*
 * Shows each dialog as a non-blocking message box and returns at once, without waiting for an
 * answer. The public calls all go through show_box, which closes the previous box before it opens
 * the next.
 */
#include "korvane-gallery/gallery_dialogs.h"

namespace orv::gallery {

void ShowingWindowDialogs::show_information(const QString& title, const QString& text)
{
    show_box(QMessageBox::Information, title, text, QMessageBox::Ok, QMessageBox::Ok);
}

void ShowingWindowDialogs::show_warning(const QString& title, const QString& text)
{
    show_box(QMessageBox::Warning, title, text, QMessageBox::Ok, QMessageBox::Ok);
}

bool ShowingWindowDialogs::confirm_ok_cancel(const QString& title, const QString& text, bool ok_default)
{
    show_box(QMessageBox::Question, title, text, QMessageBox::Ok | QMessageBox::Cancel,
             ok_default ? QMessageBox::Ok : QMessageBox::Cancel);
    // No click is waited for, so the result is always a refusal; ok_default only picks the
    // preselected button.
    return false;
}

bool ShowingWindowDialogs::ask_yes_no(const QString& title, const QString& text)
{
    show_box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    return false;
}

void ShowingWindowDialogs::show_box(QMessageBox::Icon icon, const QString& title, const QString& text,
                                    QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton default_button)
{
    if (!last_box.isNull()) {
        last_box->close();
    }
    auto* box = new QMessageBox(icon, title, text, buttons, window.data());
    box->setDefaultButton(default_button);
    // The box frees itself when closed, so last_box must be tested before use.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->show();
    last_box = box;
}

}  // namespace orv::gallery
