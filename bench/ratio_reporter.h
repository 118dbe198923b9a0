#pragma once
// Runs the registered benchmarks and, after them, prints how many times faster each
// benchmark is than its literal counterpart, named "<name>/Literal" beside "<name>".

int RunBenchmarksWithRatios(int argc, char** argv);
