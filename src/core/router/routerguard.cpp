#include "navigationprogress.h"
#include "routematching.h"
#include "router.h"
#include "routerpaths.h"
#include "serviceclient.h"
#include "servicefuture.h"
#include "sessionstore.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

QString queryJsonText(const QVariantMap &query)
{
    return QString::fromUtf8(
        QJsonDocument(QJsonObject::fromVariantMap(query)).toJson(QJsonDocument::Compact));
}

/// The sign-in screens, the only pages shown without a token.
bool isOpenWithoutSignIn(const Router::Resolved &to)
{
    return to.path == RouterPaths::Login || to.path == RouterPaths::UpdatePwd;
}

} // namespace

void Router::navigate(const QVariant &target, const QVariantMap &query)
{
    const quint64 generation = ++m_generation;
    runGuard(generation, parseTarget(target, query), 0);
}

void Router::runGuard(quint64 generation, const Location &location, int hops)
{
    if (generation != m_generation)
        return; // overtaken by a newer navigation
    if (hops > MaxRedirects) {
        qCWarning(lcNav) << "too many redirects, navigation abandoned at" << location.path;
        abandon(generation, location.path);
        return;
    }
    const auto resolved = resolveLocation(location);
    if (!resolved) {
        qCWarning(lcNav) << "no route for" << location.path << location.name;
        abandon(generation, location.path);
        return;
    }
    const Resolved &to = *resolved;

    startProgressForTitledPage(to);
    const bool signedIn = hasToken();
    if (!signedIn && isOpenWithoutSignIn(to)) {
        commit(generation, to);
        return;
    }
    if (!signedIn) {
        redirectToSignIn(generation, to, hops);
        return;
    }
    if (to.path == RouterPaths::Login) {
        leaveSignInForBoard(generation, hops);
        return;
    }
    if (!m_initialLoadDone) {
        loadUserRoutesThenRetry(generation, to, hops);
        return;
    }
    commit(generation, to);
}

void Router::startProgressForTitledPage(const Resolved &to)
{
    if (!to.meta().value(QStringLiteral("title")).toString().isEmpty())
        m_progress->start();
}

void Router::redirectToSignIn(quint64 generation, const Resolved &to, int hops)
{
    // The login screen brings the operator back to the page asked for once signed in.
    const QVariantMap loginQuery{{QStringLiteral("redirect"), to.path},
                                 {QStringLiteral("params"), queryJsonText(to.query)}};
    m_session->clear();
    m_progress->done();
    runGuard(generation, Location{RouterPaths::Login, loginQuery, {}, {}}, hops + 1);
}

void Router::leaveSignInForBoard(quint64 generation, int hops)
{
    m_progress->done();
    runGuard(generation, Location{RouterPaths::Board, {}, {}, {}}, hops + 1);
}

void Router::loadUserRoutesThenRetry(quint64 generation, const Resolved &to, int hops)
{
    // The first navigation of a sign-in in this interface load adds the user's routes, then goes to the
    // same location again so that the routes added just now are matched.
    const bool firstNavigation = !m_hasCurrent;
    const Location again{to.path, to.query, {}, {}};
    ServiceFuture::settle(
        initialLoad(), this,
        [this, generation, again, hops] {
            // Without a token (cleared meanwhile) the guard sends the operator to the login screen.
            runGuard(generation, again, hops + 1);
        },
        [this, generation, again, hops, firstNavigation](const ServiceFailure &failure) {
            initialLoadFailed(generation, again, hops, firstNavigation, failure.isCanceled());
        });
}

void Router::initialLoadFailed(quint64 generation, const Location &again, int hops, bool firstNavigation,
                               bool canceled)
{
    if (generation != m_generation)
        return;
    if (canceled || !firstNavigation) {
        // Canceled: the interface is being torn down, nothing to decide. Otherwise the previous page
        // stays; the service client has already shown its message.
        abandon(generation, again.path);
        return;
    }
    // At the first navigation there is no previous page to keep, and a token whose user cannot be
    // loaded is of no use: end the session and let the guard lead to the login screen, which
    // remembers the page asked for (and where the server address can be corrected).
    qCInfo(lcNav) << "initial load failed at the first navigation; signing out";
    m_session->clear();
    runGuard(generation, again, hops + 1);
}

void Router::commit(quint64 generation, const Resolved &to)
{
    const QVariantMap from = currentRoute();
    const bool changed = !m_hasCurrent || to.fullPath() != m_current.fullPath() ||
                         !sameRouteChain(to.matched, m_current.matched);
    const QVariantMap toMap = to.toVariantMap();
    if (changed) {
        emit routeAboutToChange(toMap, from);
        if (generation != m_generation)
            return;
        m_current = to;
        m_hasCurrent = true;
        qCDebug(lcNav) << "at" << to.path << "route" << to.name();
        updateDocumentTitle();
        emit currentRouteChanged();
        if (generation != m_generation)
            return;
        emit navigated(toMap, from);
        if (generation != m_generation)
            return;
    }
    // After-hook.
    m_progress->done();
}

void Router::abandon(quint64 generation, const QString &path)
{
    if (generation != m_generation)
        return;
    m_progress->done();
    emit navigationAbandoned(path);
}
