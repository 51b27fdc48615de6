// SPDX-License-Identifier: GPL-2.0-or-later
// Running work of a library that cannot be trusted with hostile input in a child
// process, so that its crash, hang or runaway allocation ends as a failure instead
// of the program's end.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace minateru {

// What a child may use. The processor-time bound holds however loaded the machine
// is; the wall-clock bound catches a child that waits without working, so it counts
// from the fork to the first piece and then between pieces: a child that is sending
// a large result is not waiting.
struct TIsolationLimits {
    int timeoutMs = 0;              // wall clock without a piece
    int cpuMs = 0;                  // processor time of the child; 0: none
    std::uint64_t extraMemory = 0;  // address space beyond what the child inherits; 0: none
};

// In the child: hands bytes to the parent; false when the parent has gone.
using TIsolatedWrite = std::function<bool(std::string_view)>;

// Forks; the child runs work, which writes its result through the function it is
// given, and the parent passes each piece to sink as it arrives. True when the
// child finished within its limits without throwing and sink took every piece;
// false when work threw, the child crashed or passed a limit (it is killed), or
// sink returned false. cpuMs, when given, gets the processor time the child used,
// however it ended.
bool RunIsolated(const std::function<void(const TIsolatedWrite&)>& work, const TIsolationLimits& limits,
                 const std::function<bool(std::string_view)>& sink, int* cpuMs = nullptr);

// The same for work that returns its whole result; result is set only on success.
bool RunIsolated(const std::function<std::string()>& work, const TIsolationLimits& limits, std::string& result);
bool RunIsolated(const std::function<std::string()>& work, int timeoutMs, std::string& result);

// In the child: more processor time than it started with, for work whose size is
// known only once the child has read its input. Does nothing outside a child.
void ExtendIsolatedCpuTime(int moreMs);

}  // namespace minateru
