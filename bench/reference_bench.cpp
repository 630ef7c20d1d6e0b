// A reference for the benchmarks that walk a whole tree: the same walk over
// plain heap objects of a component node's size, shaped like the benchmark
// dialogs (a root, frames, 24 children to a frame) and made in file order,
// touching one word of each object. It does no work of the library; it shows
// what the machine's memory hierarchy alone adds per widget as a tree of that
// size outgrows the caches.
#include <memory>
#include <vector>

#include "bench/bench_registry.h"
#include "bench/bench_support.h"
#include "model/component_node.h"

namespace kivdb_bench {
namespace {

struct PlainNode {
    long word = 0;
    std::vector<PlainNode*> children;
    char rest[sizeof(KivDBComponent) - sizeof(long) - sizeof(std::vector<PlainNode*>)];
};

void ReferenceWalk(benchmark::State& state) {
    const SizedDialog& d = DialogOf(static_cast<int>(state.range(0)));
    std::vector<std::unique_ptr<PlainNode>> nodes;
    nodes.push_back(std::make_unique<PlainNode>());
    PlainNode* root = nodes.back().get();
    int left = d.widgets - 1 - d.dialog.frames;
    for (int f = 0; f < d.dialog.frames; ++f) {
        nodes.push_back(std::make_unique<PlainNode>());
        PlainNode* frame = nodes.back().get();
        root->children.push_back(frame);
        for (int c = 0; c < 24 && left > 0; ++c, --left) {
            nodes.push_back(std::make_unique<PlainNode>());
            nodes.back()->word = c;
            frame->children.push_back(nodes.back().get());
        }
    }
    Stopwatch watch;
    for (auto _ : state) {
        long sum = 0;
        watch.Start();
        std::vector<PlainNode*> pending{root};
        while (!pending.empty()) {
            PlainNode* node = pending.back();
            pending.pop_back();
            sum += node->word;
            for (auto it = node->children.rbegin(); it != node->children.rend(); ++it) pending.push_back(*it);
        }
        watch.Stop(state);
        benchmark::DoNotOptimize(sum);
    }
    Report(state, watch);
}

}  // namespace

void RegisterReferenceBenchmarks() { AtEverySize(benchmark::RegisterBenchmark("ReferenceWalk", ReferenceWalk)); }

}  // namespace kivdb_bench
