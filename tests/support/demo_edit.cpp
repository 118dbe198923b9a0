/*
 * Builds the demo save in memory and turns the native window edit into byte changes at the offsets
 * the build reports, each taken from or written over the demo's own stacks, stack records,
 * inventory and renown, so the edit follows any change to the demo's layout.
 */
#include "tests/support/demo_edit.h"

#include "demo/game_save.h"

namespace vantorel::testing {

std::vector<BytesAt> DemoWindowEdit() {
    const demo::BuiltSave demo = demo::DemoSave();
    const auto stack = [&](int k) { return demo.bytes.substr(static_cast<std::size_t>(StackPos(demo.numStacksPos, k)), kStackSize); };
    const auto record = [&](int k) {
        return demo.bytes.substr(static_cast<std::size_t>(demo.stackRecordPos[static_cast<std::size_t>(k)]), kFullStackRecord);
    };
    std::string archers = stack(3);
    // archers is a copy of stack 3, so only the returned bytes get byte 12 set to 1; demo.bytes
    // keeps the original stack.
    archers[12] = 1;
    // Writing record 4 then record 3 from record 3's position swaps the two only as far as record
    // 4 directly follows record 3 and both are kFullStackRecord long.
    return {{demo.inventoryPos + 88, std::string("\x1C\0\0\0\0\0\0\x0F", 8)},
            {demo.numStacksPos + 4 + 32, LittleEndian(31, 4) + LittleEndian(40, 4)},
            {demo.numStacksPos + 4 + 48, stack(4) + stack(5) + archers},
            {demo.stackRecordPos[3], record(4) + record(3)},
            {demo.renownPos, LittleEndian(5000, 8)}};
}

}  // namespace vantorel::testing
