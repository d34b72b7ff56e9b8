#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orv {

// JSON text built by hand where a JSON library would not print what we want:
// a float keeps its own shortest form (0.1F prints 0.1, not the 0.10000000149
// of the double it widens to).

// The shortest text that reads back as the same float; integral values keep a
// ".0" so that a float stays recognisable as one. Non-finite values, which
// JSON lacks, become the strings "nan", "inf" and "-inf".
std::string json_float(float value);
std::string json_double(double value);

std::string json_integer(std::int64_t value);
std::string json_bool(bool value);

// A quoted, escaped JSON string; invalid UTF-8 is replaced, never thrown on.
std::string json_string(std::string_view text);

// Builds one JSON object from values that are already JSON text, keeping the
// keys in the order they are added.
class JsonObjectText {
public:
    JsonObjectText& add(std::string_view key, std::string_view json_value);
    std::string finish() const;

private:
    std::string members_;
};

}  // namespace orv
