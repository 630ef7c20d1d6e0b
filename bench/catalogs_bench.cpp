// The catalog check and merge of the `kivdb catalogs` command.
#include "bench/bench_registry.h"
#include "bench/bench_support.h"

namespace kivdb_bench {

void RegisterCatalogsBenchmarks() {}

}  // namespace kivdb_bench
