// Running work of a library that cannot be trusted with hostile input in a child
// process, so that its crash or hang ends as a failure instead of the program's end.
#pragma once

#include <functional>
#include <string>

namespace minateru {

// Forks; the child runs work and hands back the bytes it returns. True with result
// set when the child finished in time and returned normally; false when work threw,
// the child crashed, or it was killed at the time limit.
bool RunIsolated(const std::function<std::string()>& work, int timeoutMs, std::string& result);

}  // namespace minateru
