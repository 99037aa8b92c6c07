/*
 * Records the full-screen flag in the session store, when there is one, before announcing it.
 */
#include "tagsviewroutesstore.h"

#include "sessionstore.h"

void TagsViewRoutesStore::setCurrenFullscreen(bool flag)
{
    if (m_session)
        m_session->set(QStringLiteral("isTagsViewCurrenFull"), flag);
    m_full = flag;
    emit fullscreenChanged();
}
