#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orv::ondrel {

// What a parameter's value must look like on the wire.
enum class ParamKind {
    Number,     // a finite decimal
    Text,       // any text (the few parameters that take a word or a number)
    Timestamp,  // whole milliseconds: the `ts` of trigger events
};

struct EventParamSpec {
    std::string key;
    ParamKind kind = ParamKind::Number;
    // The builder's text when its caller sets nothing; absent for keys the
    // builder sends only when given (a trigger's start and end) and for `ts`.
    std::optional<std::string> default_text;
};

// One event the server understands: its name and its parameters in wire order.
struct EventSpec {
    std::string name;
    bool trigger = false;  // trigger events carry `ts` first
    std::vector<EventParamSpec> params;

    const EventParamSpec* find(std::string_view key) const;
};

// Every event the server accepts. The standard vocabulary is made by running
// the application's own event builders, so the server's idea of each event's
// keys, their order and their defaults cannot drift from what is sent.
// Threading: immutable once built; `standard()` is safe on any thread.
class EventVocabulary {
public:
    explicit EventVocabulary(std::vector<EventSpec> events);

    static const EventVocabulary& standard();

    const EventSpec* find(std::string_view name) const;
    std::span<const EventSpec> events() const { return events_; }

private:
    std::vector<EventSpec> events_;
};

}  // namespace orv::ondrel
