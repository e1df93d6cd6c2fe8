#pragma once

// Ends every wait of the mail connections at once: a person who has asked twice to
// stop must not wait out a stalled server's time-out. Each socket's waits watch a
// descriptor that AbortMailWaits makes ready, and fail from then on.

// Makes the descriptor and clears an earlier abort; called before anything can
// call AbortMailWaits (a signal handler is installed after it).
void ArmMailAbort();
// Async-signal-safe: a signal handler may call it.
void AbortMailWaits();
bool IsMailAborted();
// The descriptor a wait polls beside its socket; -1 when none was armed.
int MailAbortFd();
