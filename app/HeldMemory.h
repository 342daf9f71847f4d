#pragma once

// Address space held back from start-up on, for the end of a run that used
// up the rest. Given back by the first allocation that fails, before
// std::bad_alloc is thrown: the C++ runtime needs a little memory to throw at
// all (its spare memory for exceptions sits behind a mutex that the threads
// library makes from the heap on first use, and throws again when it cannot),
// and the record, the event entry, the box and the window need some after.
void HoldMemoryForAFailedAllocation() noexcept;
// Gives it back now, for an error that is not a failed allocation of the
// program's own (a system call out of memory, say). Once given back, it is
// gone.
void GiveBackHeldMemory() noexcept;
