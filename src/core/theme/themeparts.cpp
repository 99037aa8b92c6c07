#include "themeparts.h"

#include "appcontext.h"
#include "palette.h"
#include "storecontainer.h"
#include "themeconfigstore.h"

namespace {
constexpr auto PaletteName = "palette";
}

Palette *installThemeParts(AppContext *context)
{
    if (!context)
        return nullptr;
    if (auto *existing = context->part<Palette>(QLatin1String(PaletteName)))
        return existing;
    ThemeConfigStore *theme = context->stores()->themeConfig();
    auto *palette = new Palette(theme);
    // Read once per load: a new size takes effect when the interface is rebuilt.
    palette->setComponentSize(theme->componentSize());
    context->addPart(QLatin1String(PaletteName), palette);
    return palette;
}
