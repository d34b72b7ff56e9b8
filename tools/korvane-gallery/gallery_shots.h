#pragma once

#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace orv {
class MainWindow;
}

namespace orv::gallery {

// Opens a dialog over the window without a modal loop and returns it shown;
// the gallery grabs it, then closes it.
using DialogOpener = std::function<QWidget*(MainWindow& window)>;

// One dialog picture, `dialog-<name>.png`. A dialog whose code does not exist
// yet is listed without an opener: the gallery reports it as skipped (not as
// a failure) until a change gives it one.
struct DialogShot {
    QString name;
    DialogOpener open;
};

// Every page id, in the sidebar's order: `page-<id>.png`.
std::vector<QString> gallery_page_ids();

// Every dialog the gallery shows, built or not yet.
std::vector<DialogShot> gallery_dialog_shots();

}  // namespace orv::gallery
