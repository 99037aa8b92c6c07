#pragma once

class AppContext;
class Palette;

/**
 * Adds the appearance parts to an interface load: the palette (part "palette") following that
 * load's `themeConfig` store, sized by the saved component size. Calling it again returns the
 * palette already added.
 */
Palette *installThemeParts(AppContext *context);
