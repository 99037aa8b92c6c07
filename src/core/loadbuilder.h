#pragma once

#include <QString>
#include <functional>
#include <memory>

class AppContext;
class Assets;
class CredentialStore;
class DesktopAttention;
class LocalStore;
class SessionStore;
class Speaker;

/// What a load is made from: the process's storages and outlets, which every load borrows and
/// which survive it, and the load's settings from the command line.
struct LoadInputs
{
    LocalStore *local = nullptr;
    SessionStore *session = nullptr;
    /// The remembered sign-in; null where none is kept.
    CredentialStore *credentials = nullptr;
    /// The process's speech output (made on first use); empty where no speech is wanted.
    std::function<Speaker *()> speaker = {};
    /// Alarms outside the window (taskbar flash, desktop notification); null for none.
    DesktopAttention *attention = nullptr;
    /// A card's figures older than this are shown as old; 0 = never.
    int staleAfterSeconds = 60;
    /// Minutes between spoken reminders of an unacknowledged alarm; 0 = none.
    int remindUnacknowledgedMinutes = 0;
};

/**
 * @brief The one place where a load of the interface is put together: every part, in the order each
 * needs the others, and every connection between them. Read build() to know what a load holds and
 * who talks to whom; the views reach the parts through the context's singletons, and each controller
 * is handed the parts it works with by its page.
 *
 * It lives with the parts rather than with the host because every feature's tests build a load's
 * core without a window.
 */
namespace LoadBuilder {
/// Makes and connects the parts of one load over @p inputs. @p assets (taken over) are the packed
/// views and pictures; null for a load that names none.
std::unique_ptr<AppContext> build(const LoadInputs &inputs, Assets *assets = nullptr);
/// The load's first steps once its views exist to follow them: the notice of an unreadable local
/// store, the saved appearance, the tags bar's full screen kept across reloads, and the first
/// navigation to @p location (through the guard, like any other).
void start(AppContext *context, const QString &location);
} // namespace LoadBuilder
