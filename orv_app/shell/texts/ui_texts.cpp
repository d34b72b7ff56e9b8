/*
 * Translates interface texts by using the English wording as the lookup key, then fills in named
 * values. ui_code_text calls ui_text first and substitutes afterwards, so the key must be the
 * English text with its placeholders still in it. The Spanish table is loaded on first use and
 * shared from then on.
 */
#include "shell/texts/ui_texts.h"

#include "shell/texts/language_codes.h"
#include "shell/texts/text_resource.h"

namespace orv {
namespace {

QHash<QString, QString> load_spanish_ui_texts()
{
    QHash<QString, QString> table;
    const auto pairs = load_text_resource(QStringLiteral("ui_text_es.json"));
    if (!pairs || !pairs->is_array()) {
        return table;
    }
    for (const auto& pair : *pairs) {
        // Malformed entries are skipped one by one, so the rest of the table still loads. A
        // repeated English text keeps its last translation.
        if (pair.is_array() && pair.size() == 2 && pair[0].is_string() && pair[1].is_string()) {
            table.insert(QString::fromStdString(pair[0].get<std::string>()),
                         QString::fromStdString(pair[1].get<std::string>()));
        }
    }
    return table;
}

bool is_placeholder_name_char(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// One left-to-right pass, so a value that itself contains braces is never
// substituted again.
QString fill_placeholders(const QString& text, const QHash<QString, QString>& values)
{
    QString filled;
    filled.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        if (text.at(i) == QLatin1Char('{')) {
            qsizetype end = i + 1;
            while (end < text.size() && is_placeholder_name_char(text.at(end))) {
                ++end;
            }
            // The name must have at least one character and a closing brace, so "{}" and "{gain"
            // stay literal.
            if (end < text.size() && end > i + 1 && text.at(end) == QLatin1Char('}')) {
                const auto value = values.constFind(text.mid(i + 1, end - i - 1));
                if (value != values.constEnd()) {
                    filled += *value;
                    i = end + 1;
                    continue;
                }
            }
        }
        // Only one character is copied before scanning resumes, so "{{x}" with x = 5 gives "{5".
        filled += text.at(i);
        ++i;
    }
    return filled;
}

}  // namespace

const QHash<QString, QString>& spanish_ui_texts()
{
    static const QHash<QString, QString> table = load_spanish_ui_texts();
    return table;
}

QString ui_text(const QString& english, const QString& language)
{
    if (language != QLatin1String(LANGUAGE_ES)) {
        return english;
    }
    // The English text is also the default value, so an untranslated text comes back as it was
    // passed in.
    return spanish_ui_texts().value(english, english);
}

QString ui_code_text(const QString& english, const QString& language, const QHash<QString, QString>& values)
{
    const QString translated = ui_text(english, language);
    if (values.isEmpty()) {
        return translated;
    }
    return fill_placeholders(translated, values);
}

}  // namespace orv
