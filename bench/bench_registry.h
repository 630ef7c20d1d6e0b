// One registration function per benchmark file; the main program calls them
// once the sizes are known.
#pragma once

namespace kivdb_bench {

void RegisterFloorBenchmarks();
void RegisterReaderBenchmarks();
void RegisterGeneratorBenchmarks();
void RegisterBuilderBenchmarks();
void RegisterLayoutBenchmarks();
void RegisterTeardownBenchmarks();
void RegisterMemoryBenchmarks();
void RegisterCatalogsBenchmarks();
void RegisterReferenceBenchmarks();
void RegisterLspBenchmarks();
void RegisterThreadsBenchmarks();
void RegisterProcessBenchmarks();
void RegisterPreviewBenchmarks();
void RegisterStudioBenchmarks();
void RegisterQtBenchmarks();

}  // namespace kivdb_bench
