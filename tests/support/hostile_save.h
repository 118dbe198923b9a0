#pragma once
// Saves crafted against the walk: built whole in memory, never shipped as files.

#include <cstddef>
#include <string>

namespace vantorel::testing {

// A save of size bytes (at least 64 KiB) whose player party has 512 stacks of 511
// different troops, so that its stack records may have any of 1,025 lengths. After the
// party records every second possible length finds a map event count as large as the
// rest of the file allows, and records that the walk can read one after the other up
// to the file's end: one valid record every 64 bytes across the lengths, zeros after
// them. No length walks to the end.
std::string CraftedWalkSave(std::size_t size);

}  // namespace vantorel::testing
