/*
 * Small byte-wise text helpers that change ASCII characters only. Private predicates and
 * single-character case maps sit underneath, and the public functions loop over a copy of the text
 * with them. Nothing is kept between calls. The trimming function is the exception to copying: it
 * narrows the caller's view and allocates nothing.
 */
#include "settings_model/text_case.h"

namespace orv {

namespace {

bool is_ascii_letter(char character)
{
    return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z');
}

bool is_non_ascii(char character)
{
    // Where plain char is signed, a UTF-8 byte such as 0xC3 is negative, so the comparison needs
    // the unsigned value.
    return static_cast<unsigned char>(character) >= 0x80;
}

bool is_ascii_space(char character)
{
    return character == ' ' || character == '\t' || character == '\n' || character == '\r'
           || character == '\f' || character == '\v';
}

char lower(char character)
{
    return character >= 'A' && character <= 'Z' ? static_cast<char>(character - 'A' + 'a') : character;
}

char upper(char character)
{
    return character >= 'a' && character <= 'z' ? static_cast<char>(character - 'a' + 'A') : character;
}

}  // namespace

std::string to_lower_ascii(std::string_view text)
{
    std::string result(text);
    for (char& character : result) {
        character = lower(character);
    }
    return result;
}

// The result points into the caller's buffer, which must outlive it. Text of nothing but spaces
// gives an empty view.
std::string_view trim_ascii(std::string_view text)
{
    while (!text.empty() && is_ascii_space(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && is_ascii_space(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::string separators_to_spaces(std::string_view text)
{
    std::string result(text);
    for (char& character : result) {
        if (character == '_' || character == '-') {
            character = ' ';
        }
    }
    return result;
}

std::string title_case_ascii(std::string_view text)
{
    std::string result(text);
    bool inside_word = false;
    for (char& character : result) {
        if (is_ascii_letter(character)) {
            character = inside_word ? lower(character) : upper(character);
            inside_word = true;
        } else {
            // After "é" the word stays open, so "éA" becomes "éa"; a digit, space or hyphen closes
            // it, so "d-pad" becomes "D-Pad".
            inside_word = is_non_ascii(character);
        }
    }
    return result;
}

std::string replace_all(std::string_view text, std::string_view from, std::string_view to)
{
    // An empty pattern is found at every position and would never advance the loop.
    if (from.empty()) {
        return std::string(text);
    }
    std::string result;
    std::size_t position = 0;
    while (true) {
        const std::size_t found = text.find(from, position);
        if (found == std::string_view::npos) {
            result.append(text.substr(position));
            return result;
        }
        result.append(text.substr(position, found - position));
        result.append(to);
        // Resuming after the match means inserted text is never searched again: "aaa" with "aa" to
        // "b" gives "ba".
        position = found + from.size();
    }
}

}  // namespace orv
