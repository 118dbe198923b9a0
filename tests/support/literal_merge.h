#pragma once
// The two name merges as literal pairwise scans: every catalogue row compared with
// every scratch row, keys trimmed anew as the scan goes. The oracle for the keyed
// merges and their benchmark.

#include "text/codepage.h"
#include "text/pump.h"
#include "text/row_list.h"

namespace vantorel::testing {

// Both pump after every comparison, as the scans are defined.
void LiteralReplaceMerge(const CodePage& cp, RowList& catalogue, const RowList& scratch, const Pump& pump = [] {});
void LiteralAppendMerge(const CodePage& cp, RowList& catalogue, const RowList& scratch, const Pump& pump = [] {});

}  // namespace vantorel::testing
