#pragma once
// The landmark searches done the slow, literal way: set the position and read the
// pattern at every offset. The oracle for the fast searches and their benchmark.

#include "save/save_stream.h"

#include <cstdint>

namespace vantorel::testing {

std::int32_t LiteralFindAnchor(SaveStream& stream);
std::int32_t LiteralFindPartyName(SaveStream& stream);
std::int32_t LiteralFindPartyGap(SaveStream& stream, std::int32_t from);

}  // namespace vantorel::testing
