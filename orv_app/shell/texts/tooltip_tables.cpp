/*
 * Turns the JSON text files into nested hash tables and keeps them for the life of the program.
 * load_tooltip_tables reads each file and passes it to the English or translation builder, and
 * both builders insert through the merge functions. Parts of the wrong JSON type are skipped or
 * read as empty.
 */
#include "shell/texts/tooltip_tables.h"

#include "shell/texts/language_codes.h"
#include "shell/texts/text_resource.h"

namespace orv {
namespace {

// A value that is not a string becomes an empty text, and it still replaces an earlier entry for
// the same key.
QString text_of(const nlohmann::json& value)
{
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}

void merge_category(TooltipCategory& into, const nlohmann::json& entries)
{
    if (!entries.is_object()) {
        return;
    }
    for (const auto& [key, text] : entries.items()) {
        into.insert(QString::fromStdString(key), text_of(text));
    }
}

void merge_categories(TooltipTable& into, const nlohmann::json& categories)
{
    if (!categories.is_object()) {
        return;
    }
    for (const auto& [category, entries] : categories.items()) {
        merge_category(into[QString::fromStdString(category)], entries);
    }
}

// Returns a reference into the document, or to a static null when the member is absent. The static
// is needed because a local would be gone by the time the caller reads it.
const nlohmann::json& member(const nlohmann::json& document, const char* name)
{
    static const nlohmann::json none;
    if (!document.is_object()) {
        return none;
    }
    const auto found = document.find(name);
    return found == document.end() ? none : *found;
}

TooltipTables load_tooltip_tables()
{
    TooltipTables tables;
    if (const auto english = load_text_resource(QStringLiteral("tooltips_en.json"))) {
        tables.english = english_tooltip_table(*english);
    }
    for (const char* language : {LANGUAGE_KR, LANGUAGE_CN, LANGUAGE_ES}) {
        const QString code = QString::fromLatin1(language);
        // "KR" gives "tooltips_kr.json", while the table itself is stored under the upper-case
        // code.
        const QString file_name = QStringLiteral("tooltips_%1.json").arg(code.toLower());
        if (const auto translation = load_text_resource(file_name)) {
            tables.translations.insert(code, assemble_tooltip_translation(*translation));
        }
    }
    return tables;
}

}  // namespace

TooltipTable english_tooltip_table(const nlohmann::json& document)
{
    TooltipTable table;
    merge_categories(table, document);
    return table;
}

TooltipTable assemble_tooltip_translation(const nlohmann::json& document)
{
    TooltipTable table;
    merge_categories(table, member(document, "literal"));
    merge_category(table[QString::fromLatin1(TOOLTIP_DETAIL)], member(document, "detail_translations"));
    merge_categories(table, member(document, "additions"));
    return table;
}

const TooltipTables& tooltip_tables()
{
    static const TooltipTables tables = load_tooltip_tables();
    return tables;
}

}  // namespace orv
