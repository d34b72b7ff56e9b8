/*
 * Builds the JSON text that sets both triggers at once. Each state becomes an instruction whose
 * parameters are the controller, the trigger number, the mode and then the mode's own values.
 */
#include "output/dsx_wire_message.h"

#include <nlohmann/json.hpp>

namespace orv {

namespace {

nlohmann::ordered_json trigger_instruction(DsxTrigger trigger, const DsxTriggerState& state)
{
    nlohmann::ordered_json parameters = nlohmann::ordered_json::array(
        {DSX_CONTROLLER_INDEX, dsx_trigger_number(trigger), state.mode});
    // The array's length depends on the mode: three entries for normal, five for resistance, six
    // for vibration.
    for (const std::int64_t parameter : state.parameters) {
        parameters.push_back(parameter);
    }
    // The ordered variant keeps "type" ahead of "parameters"; the default json type would sort the
    // keys.
    nlohmann::ordered_json instruction;
    instruction["type"] = DSX_TRIGGER_UPDATE;
    instruction["parameters"] = std::move(parameters);
    return instruction;
}

}  // namespace

std::string dsx_wire_message(const DsxTriggerState& left, const DsxTriggerState& right)
{
    nlohmann::ordered_json message;
    message["instructions"] = nlohmann::ordered_json::array(
        {trigger_instruction(DsxTrigger::left, left), trigger_instruction(DsxTrigger::right, right)});
    // Without an indent dump() writes no spaces at all.
    return message.dump();
}

}  // namespace orv
