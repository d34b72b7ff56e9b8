#pragma once

#include <QString>

namespace orv {

// The fallback descriptions for detail keys without a text of their own,
// chosen by what the key's name says about the value (frequency, timing,
// position, strength, threshold, or none of these).
enum class GenericDetailRule {
    balance,    // exactly "balance" or "pan"; translations only
    frequency,  // "hz", "frequency", "rate"
    timing,     // "ms", "duration", "delay", "cooldown"
    position,   // "start", "end", "position", "zone"
    strength,   // "strength", "force", "amp", "amplitude", "percent"
    threshold,  // "threshold"; translations also "slip"
    other,
};

// First matching rule for the lower-cased key. The substring tests are
// literal, so "items_count" is a timing key through its "ms".
// `translated` selects the rule set of the Korean, Chinese and Spanish texts,
// which adds the balance rule and treats "slip" as a threshold.
GenericDetailRule generic_detail_rule(const QString& key, bool translated);

// The English generic text for a key.
QString english_generic_detail_text(const QString& key);

// The generic text for a key in "KR", "CN" or "ES". Any other code gets the
// key's English table text, or the English catch-all text when it has none.
QString generic_detail_text(const QString& key, const QString& language);

}  // namespace orv
