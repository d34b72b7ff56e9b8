#include "output/child_output_decoding.h"

#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>

#include <optional>

namespace orv {

namespace {

constexpr char16_t REPLACEMENT_CHARACTER = u'\uFFFD';

// Stateless: an incomplete sequence at the end of the output is an error,
// not something held back for a next chunk that never comes.
constexpr QStringConverter::Flags STRICT_FLAGS = QStringConverter::Flag::Stateless;

// The codec names to try for an encoding, in order.
std::vector<std::string> codec_names(const std::string& encoding)
{
    if (encoding == KOREAN_CODE_PAGE_ENCODING) {
        return {encoding, "EUC-KR"};
    }
    return {encoding};
}

template <typename Converter>
std::optional<Converter> converter_for(const std::string& encoding)
{
    if (encoding == UTF8_ENCODING) {
        return Converter(QStringConverter::Utf8, STRICT_FLAGS);
    }
    if (encoding == SYSTEM_CODE_PAGE_ENCODING) {
        return Converter(QStringConverter::System, STRICT_FLAGS);
    }
    for (const std::string& name : codec_names(encoding)) {
        Converter converter(name.c_str(), STRICT_FLAGS);
        if (converter.isValid()) {
            return converter;
        }
    }
    return std::nullopt;
}

// The text, or nothing when the bytes are not valid in that encoding. Some
// codecs substitute a control character for bytes they cannot map without
// flagging an error, so a decoding only counts when it encodes back to the
// very same bytes.
std::optional<QString> decode_strictly(QByteArrayView output, const std::string& encoding)
{
    std::optional<QStringDecoder> decoder = converter_for<QStringDecoder>(encoding);
    std::optional<QStringEncoder> encoder = converter_for<QStringEncoder>(encoding);
    if (!decoder || !encoder) {
        return std::nullopt;
    }
    QString text = decoder->decode(output);
    if (decoder->hasError()) {
        return std::nullopt;
    }
    const QByteArray round_trip = encoder->encode(text);
    if (encoder->hasError() || QByteArrayView(round_trip) != output) {
        return std::nullopt;
    }
    return text;
}

}  // namespace

std::vector<std::string> default_child_output_encodings()
{
    return {std::string(UTF8_ENCODING), std::string(SYSTEM_CODE_PAGE_ENCODING),
            std::string(KOREAN_CODE_PAGE_ENCODING)};
}

std::string decode_child_output(QByteArrayView output)
{
    return decode_child_output(output, default_child_output_encodings());
}

std::string decode_child_output(QByteArrayView output, const std::vector<std::string>& encodings)
{
    std::optional<QString> first_decoded;
    for (const std::string& encoding : encodings) {
        std::optional<QString> text = decode_strictly(output, encoding);
        if (!text) {
            continue;
        }
        if (!text->contains(QChar(REPLACEMENT_CHARACTER))) {
            return text->toStdString();
        }
        if (!first_decoded) {
            first_decoded = std::move(text);
        }
    }
    if (first_decoded) {
        return first_decoded->toStdString();
    }
    return QString::fromUtf8(output).toStdString();
}

}  // namespace orv
