/*
 * Tests the passing of voice sets from a writer to a reader, and a sample ring that runs full. The
 * handoff tests derive a set's fields from its publication number, write them through back() and
 * then call publish(). The reader recomputes those fields from the generation it got, so a mix of
 * two publications shows up as a mismatch.
 */
#include "ondrel/frame_ring.h"
#include "ondrel/voice_handoff.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace orv::ondrel {
namespace {

// A set whose every field tells which publication it belongs to, so a reader
// can see a set that is half one publication and half another.
void fill_as(RenderVoiceSet& set, std::uint64_t publication)
{
    // Runs from 1 to CAPACITY, never 0, so a filled set differs from the empty one seen before the
    // first publication.
    set.count = publication % RenderVoiceSet::CAPACITY + 1;
    for (RenderVoice& voice : set.voices) {
        voice = RenderVoice{};
        voice.id = static_cast<std::uint32_t>(publication);
        voice.left_hz = static_cast<float>(publication % 1000);
    }
}

// fill_as() leaves generation alone, so this also relies on the handoff numbering its publications
// from 1.
bool whole(const RenderVoiceSet& set)
{
    if (set.count != set.generation % RenderVoiceSet::CAPACITY + 1) {
        return false;
    }
    for (const RenderVoice& voice : set.voices) {
        if (voice.id != static_cast<std::uint32_t>(set.generation) ||
            voice.left_hz != static_cast<float>(set.generation % 1000)) {
            return false;
        }
    }
    return true;
}

TEST(VoiceHandoff, TheReaderSeesNothingBeforeThePublicationThenTheNewest)
{
    auto handoff = std::make_unique<VoiceHandoff>();
    EXPECT_EQ(handoff->latest().count, 0U);
    EXPECT_EQ(handoff->latest().generation, 0U);
    for (const std::uint64_t publication : {1U, 2U, 3U}) {
        fill_as(handoff->back(), publication);
        handoff->publish();
    }
    EXPECT_EQ(handoff->latest().generation, 3U);
    EXPECT_TRUE(whole(handoff->latest()));
    // Nothing new: the same set again.
    EXPECT_EQ(handoff->latest().generation, 3U);
}

TEST(VoiceHandoff, AReaderOnAnotherThreadAlwaysSeesAWholeSetAndNeverAnOlderOne)
{
    constexpr std::uint64_t PUBLICATIONS = 200000;
    auto handoff = std::make_unique<VoiceHandoff>();
    std::atomic<bool> done{false};
    std::uint64_t torn = 0;
    std::uint64_t went_back = 0;
    std::uint64_t last_seen = 0;
    std::thread reader([&] {
        while (!done.load(std::memory_order_acquire)) {
            const RenderVoiceSet& set = handoff->latest();
            // Before the first publication count is 0 while whole() would expect 1, so that set
            // must not count as torn.
            if (set.generation == 0) {
                continue;
            }
            torn += whole(set) ? 0 : 1;
            went_back += set.generation < last_seen ? 1 : 0;
            last_seen = set.generation;
        }
    });
    for (std::uint64_t publication = 1; publication <= PUBLICATIONS; ++publication) {
        fill_as(handoff->back(), publication);
        handoff->publish();
    }
    done.store(true, std::memory_order_release);
    // The counters are not atomic; the join orders the reader's writes before the checks below.
    reader.join();
    EXPECT_EQ(torn, 0U);
    EXPECT_EQ(went_back, 0U);
    EXPECT_EQ(handoff->latest().generation, PUBLICATIONS);
}

TEST(FrameRing, CarriesWholeBlocksAndDropsABlockThatDoesNotFit)
{
    FrameRing ring(8);
    const std::vector<float> block{1.0F, 2.0F, 3.0F, 4.0F};
    EXPECT_TRUE(ring.push(block));
    EXPECT_TRUE(ring.push(block));
    // Two blocks of 4 fill the 8 places; the refused third counts as 4 dropped samples, not one
    // block.
    EXPECT_FALSE(ring.push(block));
    EXPECT_EQ(ring.dropped(), 4U);

    std::vector<float> read;
    ring.pop_into(read);
    EXPECT_EQ(read.size(), 8U);
    EXPECT_TRUE(ring.push(block));
    // pop_into() appends: the 8 samples already in read stay and 4 follow, 12 in total.
    ring.pop_into(read);
    EXPECT_EQ(read, (std::vector<float>{1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4}));
}

}  // namespace
}  // namespace orv::ondrel
