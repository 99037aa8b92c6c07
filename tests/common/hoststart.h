#pragma once

// Starting the client's host the way a test needs it: with its first load complete. A load waits
// for the remembered sign-in when the credential store is still reading it, so start() may return
// before the load is built; the test waits for it, bounded, instead of the host blocking.

#include "host.h"

#include <QSignalSpy>
#include <QString>

/// Starts @p host at @p location and waits at most @p ms for its first load to complete. True when
/// it completed and built; a load that completes within start() returns at once, before anything
/// queued has run.
inline bool startHost(Host &host, const QString &location = QStringLiteral("/"), int ms = 10000)
{
    QSignalSpy started(&host, &Host::started);
    if (!host.start(location))
        return false;
    if (started.isEmpty() && !started.wait(ms))
        return false;
    return started.first().first().toBool();
}
