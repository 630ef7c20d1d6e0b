#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "model/component_node.h"
#include "model/node_pool.h"

namespace {

std::uintptr_t Address(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

// What the pool is for: nodes made one after another lie side by side,
// apart from one step to a new slab every slab's worth.
TEST(NodePool, NodesMadeInARowLieSideBySide) {
    constexpr int kNodes = 1000;
    std::vector<KivDBDialog*> nodes;
    for (int i = 0; i < kNodes; ++i) nodes.push_back(new KivDBComponent);
    const std::size_t slot = (sizeof(KivDBComponent) + 63) / 64 * 64;
    int steps = 0;
    for (int i = 0; i < kNodes; ++i) {
        EXPECT_EQ(Address(nodes[i]) % 64, 0u);
        if (i > 0 && Address(nodes[i]) != Address(nodes[i - 1]) + slot) ++steps;
    }
    EXPECT_LE(steps, kNodes / static_cast<int>(KivDBNodePool::kSlabBytes / slot) + 1);
    for (KivDBDialog* node : nodes) node->Release();
}

// Blocks of mixed sizes (beyond the largest slot too), each filled with its
// own byte, given back in a shuffled order between new ones: no block
// overlaps another, whatever slot or slab it reuses.
TEST(NodePool, BlocksOfMixedSizesNeverOverlap) {
    struct Block {
        unsigned char* at;
        std::size_t size;
        unsigned char fill;
    };
    const std::size_t sizes[] = {1, 63, 64, 65, 320, 384, KivDBNodePool::kLargestSlot, KivDBNodePool::kLargestSlot + 1, 5000};
    std::mt19937 random(7);
    std::vector<Block> live;
    auto make = [&](std::size_t size) {
        auto* at = static_cast<unsigned char*>(KivDBNodePool::Allocate(size));
        ASSERT_EQ(Address(at) % 64, 0u);
        const auto fill = static_cast<unsigned char>(live.size() * 37 + 1);
        std::memset(at, fill, size);
        live.push_back({at, size, fill});
    };
    auto intact = [](const Block& b) {
        return std::all_of(b.at, b.at + b.size, [&](unsigned char c) { return c == b.fill; });
    };
    for (int round = 0; round < 4; ++round) {
        for (int i = 0; i < 600; ++i) make(sizes[random() % std::size(sizes)]);
        std::shuffle(live.begin(), live.end(), random);
        const std::size_t keep = round == 3 ? 0 : live.size() / 3;
        while (live.size() > keep) {
            ASSERT_TRUE(intact(live.back())) << "block of " << live.back().size << " bytes";
            KivDBNodePool::Free(live.back().at, live.back().size);
            live.pop_back();
        }
    }
}

TEST(NodePool, NodesMadeAndReleasedOnManyThreads) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            std::vector<KivDBDialog*> nodes;
            for (int round = 0; round < 20; ++round) {
                for (int i = 0; i < 200; ++i) nodes.push_back(new KivDBComponent);
                for (std::size_t i = 0; i < nodes.size(); i += 2) nodes[i]->Release();
                std::erase_if(nodes, [i = std::size_t{0}](KivDBDialog*) mutable { return i++ % 2 == 0; });
            }
            for (KivDBDialog* node : nodes) node->Release();
        });
    for (auto& thread : threads) thread.join();
}

// Nodes made on one thread and released on another (a tree loaded on a
// worker, released by the interface's thread) go back to the heap they came
// from, also after the thread that made them has ended; its heap is taken
// over by the next thread.
TEST(NodePool, NodesReleasedOnAnotherThreadThanTheirs) {
    for (int round = 0; round < 3; ++round) {
        std::vector<KivDBDialog*> made[4];
        std::vector<std::thread> makers;
        for (auto& nodes : made)
            makers.emplace_back([&nodes] {
                for (int i = 0; i < 500; ++i) nodes.push_back(new KivDBComponent);
            });
        for (auto& thread : makers) thread.join();
        std::vector<std::thread> releasers;
        for (int t = 0; t < 4; ++t)
            releasers.emplace_back([&made, t] {
                for (KivDBDialog* node : made[(t + 1) % 4]) node->Release();
            });
        // Meanwhile this thread keeps making and releasing its own.
        for (int i = 0; i < 500; ++i) (new KivDBComponent)->Release();
        for (auto& thread : releasers) thread.join();
    }
}

// Released nodes leave their slabs kept, within the bound; Trim gives them
// back, and the regions they lay in go back to the system.
TEST(NodePool, TrimGivesTheKeptSlabsBackToTheSystem) {
    KivDBNodePool::Trim();
    const std::size_t before = KivDBNodePool::MappedBytes();
    std::vector<KivDBDialog*> nodes;
    for (int i = 0; i < 20000; ++i) nodes.push_back(new KivDBComponent);
    EXPECT_GE(KivDBNodePool::MappedBytes(), before + 20000 * sizeof(KivDBComponent) / 2);
    for (KivDBDialog* node : nodes) node->Release();
    EXPECT_GT(KivDBNodePool::KeptBytes(), 0u);
    EXPECT_LE(KivDBNodePool::KeptBytes(), KivDBNodePool::kKeptBytes);
    KivDBNodePool::Trim();
    EXPECT_EQ(KivDBNodePool::KeptBytes(), 0u);
    EXPECT_EQ(KivDBNodePool::MappedBytes(), before);
}

// A worker thread's end gives its kept slabs back, as Trim would.
TEST(NodePool, WorkerThreadsEndGivesItsKeptSlabsBack) {
    KivDBNodePool::Trim();
    const std::size_t before = KivDBNodePool::MappedBytes();
    std::thread worker([] {
        std::vector<KivDBDialog*> nodes;
        for (int i = 0; i < 20000; ++i) nodes.push_back(new KivDBComponent);
        for (KivDBDialog* node : nodes) node->Release();
        EXPECT_GT(KivDBNodePool::KeptBytes(), 0u);
    });
    worker.join();
    EXPECT_EQ(KivDBNodePool::KeptBytes(), 0u);
    EXPECT_EQ(KivDBNodePool::MappedBytes(), before);
}

#if defined(__SANITIZE_ADDRESS__)
// Slots given back are poisoned, so the sanitizer still sees a node used
// after its release.
TEST(NodePoolDeathTest, NodeUsedAfterReleaseIsCaught) {
    EXPECT_DEATH(
        {
            KivDBDialog* kept = new KivDBComponent;  // keeps the slab in use
            KivDBDialog* node = new KivDBComponent;
            node->Release();
            volatile int kind = node->GetKind();
            (void)kind;
            kept->Release();
        },
        "use-after-poison");
}
#endif

}  // namespace
