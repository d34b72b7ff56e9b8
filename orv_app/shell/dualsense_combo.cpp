/*
 * Turns controller button states, or a shortcut typed by hand, into one canonical "+" text, so
 * that equal combinations compare equal as strings. Both routes end by walking
 * DUALSENSE_COMBO_ORDER, which fixes order and spelling. Typed text first has its D-pad words
 * joined, is then split into pieces, and each piece is matched to a label through a squeezed
 * token.
 */
#include "shell/dualsense_combo.h"

#include "common/qt_text.h"

#include <QRegularExpression>
#include <QStringList>

#include <variant>

namespace orv {

namespace {

constexpr double PRESSED = 0.5;

// A status value read as a number; 0 when it is text that is no number.
double numeric_value(const DualSenseInputValue& value)
{
    if (const double* number = std::get_if<double>(&value)) {
        return *number;
    }
    // Whatever is not a double is taken to be a string; std::get throws if the variant holds
    // anything else.
    bool ok = false;
    const double number = QString::fromStdString(std::get<std::string>(value)).trimmed().toDouble(&ok);
    return ok ? number : 0.0;
}

// The squeezed upper-case token of a piece: "_" and "-" removed, only A-Z
// and digits kept.
QString token_of(const QString& piece)
{
    QString token;
    for (const QChar c : piece.toUpper()) {
        if ((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))) {
            token.append(c);
        }
    }
    return token;
}

// The label a token stands for (each button's label squeezed the same way:
// "Dpad Up" gives DPADUP); nothing when it names no button.
std::optional<QString> label_of_token(const QString& token)
{
    for (const DualSenseComboButton& button : DUALSENSE_COMBO_ORDER) {
        // A piece of punctuation alone squeezes to an empty token, which must name no button.
        if (!token.isEmpty() && token == token_of(qt_text(button.label))) {
            return qt_text(button.label);
        }
    }
    return std::nullopt;
}

// Joins a D-pad word and its direction, since the caller splits at spaces: "d-pad left" becomes
// "Dpad left", then "DpadLeft", whose token DPADLEFT matches the label "Dpad Left".
QString with_dpad_words_joined(QString text)
{
    // In any letter case, so that a hand-written "d-pad left" is read too.
    text.replace(QStringLiteral("D-pad"), QStringLiteral("Dpad"), Qt::CaseInsensitive);
    text.replace(QStringLiteral("D_PAD"), QStringLiteral("Dpad"), Qt::CaseInsensitive);
    // The closing word boundary keeps "dpad upper" from being read as "up".
    static const QRegularExpression dpad_direction(QStringLiteral("dpad\\s*(up|right|down|left)\\b"),
                                                   QRegularExpression::CaseInsensitiveOption);
    QString joined;
    qsizetype copied = 0;
    for (auto match = dpad_direction.globalMatch(text); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        const QString direction = found.captured(1).toLower();
        joined += text.mid(copied, found.capturedStart() - copied);
        joined += QStringLiteral("Dpad") + direction.left(1).toUpper() + direction.mid(1);
        copied = found.capturedEnd();
    }
    // The text after the last match, or the whole text when nothing matched.
    return joined + text.mid(copied);
}

}  // namespace

QString dualsense_combo_from_status(const DualSenseInputValues& status)
{
    QStringList pressed;
    for (const DualSenseComboButton& button : DUALSENSE_COMBO_ORDER) {
        const DualSenseInputValue* value = status.get(button.status_key);
        if (value != nullptr && numeric_value(*value) >= PRESSED) {
            pressed << qt_text(button.label);
        }
    }
    return pressed.join(QLatin1Char('+'));
}

QString normalize_dualsense_combo_text(const std::optional<QString>& text)
{
    const QString trimmed = text ? text->trimmed() : QString();
    if (trimmed.isEmpty() || trimmed.compare(QStringLiteral("none"), Qt::CaseInsensitive) == 0) {
        return {};
    }
    static const QRegularExpression separators(QStringLiteral("[+,\\s]+"));
    QStringList known;
    QStringList others;
    // "D-pad up, cross" arrives here as "DpadUp" and "cross". Feeding a canonical text back in
    // gives the same text.
    for (const QString& piece : with_dpad_words_joined(trimmed).split(separators, Qt::SkipEmptyParts)) {
        if (const std::optional<QString> label = label_of_token(token_of(piece))) {
            known << *label;
        } else if (!others.contains(piece.trimmed())) {
            others << piece.trimmed();
        }
    }
    QStringList combo;
    // Going through the table rather than the typed pieces sorts the labels and drops repeats:
    // "r3+r1+R3" gives "R1+R3".
    for (const DualSenseComboButton& button : DUALSENSE_COMBO_ORDER) {
        if (known.contains(qt_text(button.label))) {
            combo << qt_text(button.label);
        }
    }
    return (combo + others).join(QLatin1Char('+'));
}

// Only "+" separates here, so "Dpad Up" counts once. Empty pieces are skipped, so "R1++R3" gives
// 2; unknown names count too.
int dualsense_combo_part_count(const QString& combo)
{
    if (combo.isEmpty()) {
        return 0;
    }
    int count = 0;
    for (const QString& piece : combo.split(QLatin1Char('+'))) {
        count += piece.trimmed().isEmpty() ? 0 : 1;
    }
    return count;
}

}  // namespace orv
