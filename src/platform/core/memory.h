// SPDX-License-Identifier: GPL-2.0-or-later
// Handing freed memory back to the system.
#pragma once

namespace minateru {

// Returns the pages of freed heap memory to the system. After a large picture's work
// the allocator keeps them otherwise: freeing a large block raises the size up to
// which it serves blocks from its own heap, which it rarely shrinks.
void ReturnFreedMemory();

}  // namespace minateru
