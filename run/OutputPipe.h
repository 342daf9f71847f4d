#pragma once

#include <windows.h>

#include "win/OwnedHandle.h"

// The pipe a child writes its output into. Our end is opened for overlapped
// reads, so that the program can wait for data, for the child's end and for
// window messages at once; the child's end is an ordinary synchronous,
// inheritable pipe handle, as console programs expect of their stdout.
struct OutputPipe {
  OwnedHandle read;
  OwnedHandle write;
};

// Raises EOSError when either end cannot be made.
OutputPipe CreateOutputPipe(DWORD bufferSize);
