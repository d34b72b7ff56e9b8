/*
 * Checks the journal that keeps one JSON line for each datagram, valid or not. A datagram is read
 * first, and the reading is turned into a line together with its two times. Some tests look at
 * that line alone; the others open a journal in a temporary folder and read the file back.
 */
#include "event_reading.h"

#include "ondrel/event_datagram_reader.h"
#include "ondrel/event_journal.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace orv::ondrel {
namespace {

using Json = nlohmann::ordered_json;
using test::read;

// Works because Json is ordered_json, which keeps the order of the text; plain json would sort the
// keys and hide a wrong order.
std::vector<std::string> keys_of(const Json& object)
{
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items()) {
        keys.push_back(key);
    }
    return keys;
}

TEST(EventJournal, LineHoldsTheFieldsInOrderWithParameterTextsAsReceived)
{
    const Json line = Json::parse(EventJournal::line_for(1.5, 123456789012, read("ROAD_BUMPS|right=0.50|left=-0")));
    EXPECT_EQ(keys_of(line), (std::vector<std::string>{"t", "monotonic_ns", "message", "name", "params", "valid", "error"}));
    EXPECT_DOUBLE_EQ(line["t"].get<double>(), 1.5);
    EXPECT_EQ(line["monotonic_ns"].get<std::int64_t>(), 123456789012);
    EXPECT_EQ(line["message"], "ROAD_BUMPS|right=0.50|left=-0");
    EXPECT_EQ(line["name"], "ROAD_BUMPS");
    EXPECT_EQ(keys_of(line["params"]), (std::vector<std::string>{"right", "left"}));
    // As numbers these would come back as 0.5 and a zero, and the sender's spelling would be lost.
    EXPECT_EQ(line["params"]["right"], "0.50");
    EXPECT_EQ(line["params"]["left"], "-0");
    EXPECT_EQ(line["valid"], true);
    EXPECT_EQ(line["error"], "");
}

TEST(EventJournal, AnyDatagramMakesExactlyOneJsonLine)
{
    // The length 5 is needed, as the text would otherwise end at its NUL byte.
    const std::string datagrams[] = {
        std::string("\xff\xfe\x00\n\"", 5),
        "FOO|a=1\nb=2",
        "ROAD_BUMPS|left=1|left=2",
        std::string(MAX_EVENT_DATAGRAM_BYTES + 10, '\x80'),
    };
    for (const std::string& datagram : datagrams) {
        const std::string text = EventJournal::line_for(0.0, 0, read(datagram));
        // A line feed inside a datagram must be written as an escape, or one record would fill two
        // lines.
        EXPECT_EQ(text.find('\n'), std::string::npos);
        const Json line = Json::parse(text);
        EXPECT_EQ(line["valid"], false);
        EXPECT_FALSE(line["error"].get<std::string>().empty());
    }
}

TEST(EventJournal, EachRecordIsOnDiskAtOnce)
{
    // Declared before the journal, so the journal is destroyed, and its file closed, before the
    // folder is removed.
    const QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath("journal.jsonl");
    std::string error;
    const auto journal = EventJournal::open(path, error);
    ASSERT_TRUE(journal) << error;
    ASSERT_TRUE(journal->record(0.1, 1, read("HAPTIC_TEST")));
    ASSERT_TRUE(journal->record(0.2, 2, read("nope")));

    // The journal is still open here, so its records are found only if they left its buffers with
    // each call.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    ASSERT_EQ(lines.size(), 3);  // two lines and the empty rest after the last line feed
    EXPECT_EQ(Json::parse(lines[0].toStdString())["name"], "HAPTIC_TEST");
    EXPECT_TRUE(lines[2].isEmpty());
}

TEST(EventJournal, AFolderThatDoesNotExistIsReported)
{
    const QTemporaryDir folder;
    std::string error;
    // Opening must not create the missing folder; it returns nothing and puts the reason in error.
    EXPECT_FALSE(EventJournal::open(QDir(folder.path()).filePath("missing/journal.jsonl"), error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace orv::ondrel
