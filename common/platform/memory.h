#pragma once
// How the C library hands freed memory back to the system.

namespace quor::platform {

// Keeps a few MB of freed heap instead of returning it to the system at once. For work that
// frees and allocates blocks of a few hundred KB in turn (a compressor per archive entry), where
// the C library would otherwise give the memory back every time and fault it in again for the
// next block. Idempotent; nothing where the library has no such setting.
void keepFreedHeap();

}  // namespace quor::platform
