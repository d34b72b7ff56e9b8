/*
 * Expands the header's field list into the copy from a frame and the name table, whose member
 * pointers last_field_number resolves against a given set of fields.
 */
#include "state/telemetry_last_fields.h"

#include <array>
#include <type_traits>

namespace orv {

void TelemetryLastFields::copy_last_fields_from(const TelemetryFrame& frame)
{
// The entry (float, speed), for example, expands to last_speed = frame.speed;.
#define ORV_COPY_LAST_FIELD(type, name) last_##name = frame.name;
    ORV_TELEMETRY_LAST_FIELDS(ORV_COPY_LAST_FIELD)
#undef ORV_COPY_LAST_FIELD
}

std::optional<double> last_field_number(const TelemetryLastFields& fields, LastFieldMember member)
{
    return std::visit(
        [&fields](auto pointer) -> std::optional<double> {
            const auto& value = fields.*pointer;
            if (!value) {
                return std::nullopt;
            }
            using Stored = std::decay_t<decltype(*value)>;
            // Each member type compiles only its own branch; integers beyond 2^53 may be rounded
            // on the way to double.
            if constexpr (std::is_same_v<Stored, TelemetryNumber>) {
                return telemetry_number_as_double(*value);
            } else if constexpr (std::is_same_v<Stored, bool>) {
                return *value ? 1.0 : 0.0;
            } else {
                return static_cast<double>(*value);
            }
        },
        member);
}

namespace {

// The entry for speed becomes {"speed", &TelemetryLastFields::last_speed}, so the table follows
// the order of the field list.
const std::array kLastFields = std::to_array<LastFieldDescriptor>({
#define ORV_DESCRIBE_LAST_FIELD(type, name) {#name, &TelemetryLastFields::last_##name},
    ORV_TELEMETRY_LAST_FIELDS(ORV_DESCRIBE_LAST_FIELD)
#undef ORV_DESCRIBE_LAST_FIELD
});

}  // namespace

std::span<const LastFieldDescriptor> telemetry_last_fields()
{
    return kLastFields;
}

}  // namespace orv
