#pragma once
// Test hook of the registry store: lets a test stop or kill a writer at a given
// point of a write, to show that the previous store survives.
namespace reg {

enum class WriteStage {
    Locked,       // the exclusive lock is held, nothing written yet
    TempWritten,  // the temporary file is complete and synced, not yet renamed
};
using WriteHook = void (*)(WriteStage);

// Called at each stage of every write of this process; nullptr removes it.
void SetWriteHookForTests(WriteHook hook);

}  // namespace reg
