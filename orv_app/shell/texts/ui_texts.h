#pragma once

#include <QHash>
#include <QString>

namespace orv {

// The English text is the key: the Spanish text for language "ES" when the
// table has one, else the English text unchanged (there is no Korean or
// Chinese main interface).
QString ui_text(const QString& english, const QString& language);

// `ui_text`, then every "{name}" placeholder whose name is in `values`
// replaced by its value. Placeholders without a value stay as they are.
QString ui_code_text(const QString& english, const QString& language, const QHash<QString, QString>& values = {});

// English text → Spanish text for the main interface, loaded once.
const QHash<QString, QString>& spanish_ui_texts();

}  // namespace orv
