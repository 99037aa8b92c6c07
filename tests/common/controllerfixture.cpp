/*
 * Signs the already built load in by storing a session token.
 */
#include "controllerfixture.h"

#include "sessionstore.h"

ControllerFixture::ControllerFixture()
{
    load.session()->setToken(QStringLiteral("t"));
}
