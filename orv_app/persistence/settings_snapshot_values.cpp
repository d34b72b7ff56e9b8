#include "persistence/settings_snapshot_values.h"

#include "common/numeric.h"
#include "state/input_conversion.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QVariant>

#include <algorithm>
#include <limits>

namespace orv {

namespace {

using Json = nlohmann::ordered_json;

std::int64_t unsigned_to_int(std::uint64_t value)
{
    constexpr auto largest = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    return static_cast<std::int64_t>(std::min(value, largest));
}

Json qt_value_to_json(const QJsonValue& value);

Json qt_value_to_json(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return value.toBool();
    case QJsonValue::Double:
        // Qt keeps whole numbers read or stored as integers apart from decimals;
        // the variant tells which one it holds.
        if (value.toVariant().typeId() == QMetaType::LongLong) {
            return static_cast<std::int64_t>(value.toInteger());
        }
        return value.toDouble();
    case QJsonValue::String:
        return value.toString().toStdString();
    case QJsonValue::Array: {
        Json array = Json::array();
        for (const QJsonValue& element : value.toArray()) {
            array.push_back(qt_value_to_json(element));
        }
        return array;
    }
    case QJsonValue::Object:
        return qt_object_to_json(value.toObject());
    default:
        return nullptr;
    }
}

}  // namespace

QJsonArray json_array_to_qt(const Json& array)
{
    QJsonArray result;
    for (const Json& element : array) {
        result.append(json_to_qt_value(element));
    }
    return result;
}

QJsonValue json_to_qt_value(const Json& value)
{
    switch (value.type()) {
    case Json::value_t::boolean:
        return QJsonValue(value.get<bool>());
    case Json::value_t::number_integer:
        return QJsonValue(static_cast<qint64>(value.get<std::int64_t>()));
    case Json::value_t::number_unsigned:
        return QJsonValue(static_cast<qint64>(unsigned_to_int(value.get<std::uint64_t>())));
    case Json::value_t::number_float:
        return QJsonValue(value.get<double>());
    case Json::value_t::string:
        return QJsonValue(QString::fromStdString(value.get_ref<const std::string&>()));
    case Json::value_t::array:
        return json_array_to_qt(value);
    case Json::value_t::object:
        return json_object_to_qt(value);
    default:
        return QJsonValue(QJsonValue::Null);
    }
}

std::optional<std::int64_t> snapshot_integer(const Json& value)
{
    switch (value.type()) {
    case Json::value_t::number_integer:
        return value.get<std::int64_t>();
    case Json::value_t::number_unsigned:
        return unsigned_to_int(value.get<std::uint64_t>());
    case Json::value_t::number_float:
        return finite_integer(value.get<double>());
    case Json::value_t::boolean:
        return value.get<bool>() ? 1 : 0;
    case Json::value_t::string:
        return parse_decimal_integer(value.get_ref<const std::string&>());
    default:
        return std::nullopt;
    }
}

std::optional<std::int64_t> snapshot_integer_in(const Json& value, std::int64_t low, std::int64_t high)
{
    const std::optional<std::int64_t> number = snapshot_integer(value);
    if (!number) {
        return std::nullopt;
    }
    return std::clamp(*number, low, high);
}

std::optional<std::int64_t> snapshot_setting_value(const Json& value)
{
    return snapshot_integer_in(value, 0, 10);
}

bool snapshot_truth(const Json& value)
{
    switch (value.type()) {
    case Json::value_t::null:
        return false;
    case Json::value_t::boolean:
        return value.get<bool>();
    case Json::value_t::number_integer:
        return value.get<std::int64_t>() != 0;
    case Json::value_t::number_unsigned:
        return value.get<std::uint64_t>() != 0;
    case Json::value_t::number_float:
        return value.get<double>() != 0.0;
    case Json::value_t::string:
        return !value.get_ref<const std::string&>().empty();
    case Json::value_t::array:
    case Json::value_t::object:
        return !value.empty();
    default:
        return true;
    }
}

std::string snapshot_text(const Json& value)
{
    if (value.is_string()) {
        return value.get<std::string>();
    }
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool is_json_integer(const Json& value)
{
    return value.is_number_integer();
}

std::string trimmed_text(const std::string& text)
{
    constexpr const char* blanks = " \t\r\n\f\v";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

Json snapshot_detail_json(const DetailValue& value)
{
    return std::visit([](const auto& held) { return Json(held); }, value);
}

std::optional<DetailValue> snapshot_detail_value(const Json& value)
{
    switch (value.type()) {
    case Json::value_t::boolean:
        return DetailValue(value.get<bool>());
    case Json::value_t::number_integer:
        return DetailValue(value.get<std::int64_t>());
    case Json::value_t::number_unsigned:
        return DetailValue(unsigned_to_int(value.get<std::uint64_t>()));
    case Json::value_t::number_float:
        return DetailValue(value.get<double>());
    case Json::value_t::string:
        return DetailValue(value.get<std::string>());
    default:
        return std::nullopt;
    }
}

Json qt_object_to_json(const QJsonObject& object)
{
    Json result = Json::object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        result[it.key().toStdString()] = qt_value_to_json(it.value());
    }
    return result;
}

QJsonObject json_object_to_qt(const Json& object)
{
    QJsonObject result;
    if (!object.is_object()) {
        return result;
    }
    for (const auto& [key, value] : object.items()) {
        result.insert(QString::fromStdString(key), json_to_qt_value(value));
    }
    return result;
}

}  // namespace orv
