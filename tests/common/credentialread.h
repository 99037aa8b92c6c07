#pragma once

// Reading the remembered sign-in in a test the way a start-up does: the read is started and the
// test waits, bounded, until it has answered or run out of time.

#include "credentialstore.h"
#include "waitfor.h"

/// Reads @p store's credential; false when the read was still under way after @p ms.
inline bool readCredential(CredentialStore &store, int ms = 10000)
{
    store.startLoad();
    return waitFor([&store] { return !store.isReading(); }, ms);
}
