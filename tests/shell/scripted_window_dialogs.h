#pragma once

#include "shell/window_dialogs.h"

#include <QAction>
#include <QMenu>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <deque>
#include <optional>
#include <vector>

namespace orv::test {

// Answers the window's questions and menus from a script and records every
// box, question and menu it was shown.
class ScriptedWindowDialogs final : public WindowDialogs {
public:
    struct Box {
        QString kind;  // "information", "warning", "question" (OK/Cancel, Cancel the
                       // default), "question_ok_default" or "yes_no"
        QString title;
        QString text;
    };
    struct ShownMenu {
        QStringList entries;  // every action's text, "" for separators
        QStringList checked;
        QStringList disabled;
        QPoint position;
    };

    // The next questions' answers in order; with none left, Cancel.
    std::deque<bool> confirm_answers;
    // The next yes/no questions' answers in order; with none left, No.
    std::deque<bool> yes_no_answers;
    // The web pages opened.
    std::vector<QUrl> opened_urls;
    // The text of the entry to choose in the next menus; nothing dismisses.
    std::deque<std::optional<QString>> menu_choices;

    std::vector<Box> boxes;
    std::vector<ShownMenu> menus;

    void show_information(const QString& title, const QString& text) override
    {
        boxes.push_back({QStringLiteral("information"), title, text});
    }
    void show_warning(const QString& title, const QString& text) override
    {
        boxes.push_back({QStringLiteral("warning"), title, text});
    }
    bool confirm_ok_cancel(const QString& title, const QString& text, bool ok_default) override
    {
        boxes.push_back({ok_default ? QStringLiteral("question_ok_default") : QStringLiteral("question"), title, text});
        if (confirm_answers.empty()) {
            return false;
        }
        const bool answer = confirm_answers.front();
        confirm_answers.pop_front();
        return answer;
    }
    bool ask_yes_no(const QString& title, const QString& text) override
    {
        boxes.push_back({QStringLiteral("yes_no"), title, text});
        if (yes_no_answers.empty()) {
            return false;
        }
        const bool answer = yes_no_answers.front();
        yes_no_answers.pop_front();
        return answer;
    }
    bool open_url(const QUrl& url) override
    {
        opened_urls.push_back(url);
        return true;
    }
    QAction* exec_menu(QMenu& menu, const QPoint& global_position) override
    {
        ShownMenu shown;
        shown.position = global_position;
        for (QAction* action : menu.actions()) {
            shown.entries << action->text();
            if (action->isChecked()) {
                shown.checked << action->text();
            }
            if (!action->isEnabled()) {
                shown.disabled << action->text();
            }
        }
        menus.push_back(shown);
        if (menu_choices.empty()) {
            return nullptr;
        }
        const std::optional<QString> choice = menu_choices.front();
        menu_choices.pop_front();
        if (!choice) {
            return nullptr;
        }
        for (QAction* action : menu.actions()) {
            if (action->text() == *choice && action->isEnabled() && !action->isSeparator()) {
                return action;
            }
        }
        return nullptr;
    }
};

}  // namespace orv::test
