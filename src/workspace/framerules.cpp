/*
 * Derives the frame's layout, sizes and visible parts from width and settings, and sorts out page
 * keys, cached page names and links. The functions share no changing state: resize hands back what
 * the caller has to store. Unknown or malformed input falls back to a fixed answer, such as the
 * "defaults" layout, the undecoded path or a refused link.
 */
#include "framerules.h"

#include <QStringDecoder>
#include <QUrl>
#include <QVariantMap>
#include <cctype>

namespace FrameRules {

QString normalizeLayout(const QString &name)
{
    static const QStringList known{QStringLiteral("defaults"), QStringLiteral("classic"),
                                   QStringLiteral("transverse"), QStringLiteral("columns")};
    return known.contains(name) ? name : QStringLiteral("defaults");
}

// The layout in use before narrowing is remembered through the caller. With oldLayout empty and
// currentLayout "columns", a narrow width returns layout "defaults" and storeOldLayout "columns";
// a later wide call given "columns" as oldLayout restores it. A filled oldLayout is not stored
// again, or the forced "defaults" would replace it.
Resize resize(int clientWidth, const QString &oldLayout, const QString &currentLayout)
{
    Resize r;
    QString remembered = oldLayout;
    if (remembered.isEmpty()) {
        remembered = currentLayout;
        r.storeOldLayout = currentLayout;
    }
    r.clientWidth = clientWidth;
    if (clientWidth < NarrowBelow) {
        r.collapseOff = true;
        r.layout = QStringLiteral("defaults");
    } else {
        r.layout = normalizeLayout(remembered.isEmpty() ? currentLayout : remembered);
    }
    return r;
}

// Inclusive, where resize and fullLogo use a strict bound: at exactly NarrowBelow the aside is an
// overlay while the layout is kept. menuFolded tests the opposite of this, so an overlay menu is
// never folded.
bool asideIsOverlay(int asideClientWidth)
{
    return asideClientWidth <= NarrowBelow;
}

int asideWidth(const QString &layout, bool isCollapse, int asideClientWidth)
{
    if (asideIsOverlay(asideClientWidth))
        return 220;
    if (layout == QLatin1String("columns"))
        return isCollapse ? 1 : 220;
    return isCollapse ? 64 : 220;
}

bool menuFolded(bool isCollapse, int asideClientWidth)
{
    return isCollapse && asideClientWidth > NarrowBelow;
}

bool isWhite(const QString &colour)
{
    return colour == QLatin1String("#FFFFFF") || colour == QLatin1String("#FFF") ||
           colour == QLatin1String("#fff") || colour == QLatin1String("#ffffff");
}

bool fullLogo(bool isCollapse, const QString &layout, int clientWidth)
{
    return !isCollapse || layout == QLatin1String("classic") || clientWidth < NarrowBelow;
}

bool breadcrumbShown(const QString &layout, bool isBreadcrumb)
{
    return isBreadcrumb && (layout == QLatin1String("defaults") || layout == QLatin1String("columns"));
}

bool horizontalMenuShown(const QString &layout, bool isClassicSplitMenu)
{
    return layout == QLatin1String("transverse") || classicSplit(layout, isClassicSplitMenu);
}

bool classicSplit(const QString &layout, bool isClassicSplitMenu)
{
    return layout == QLatin1String("classic") && isClassicSplitMenu;
}

int contentOffset(bool tagFullScreen, bool isTagsview, const QString &layout)
{
    if (tagFullScreen)
        return 0;
    // The condition groups as tags shown and layout not classic, so 105 needs both; the classic
    // layout gets 80 with or without tags.
    return isTagsview && layout != QLatin1String("classic") ? 105 : 80;
}

bool hostsPage(const QStringList &matchedPaths)
{
    return matchedPaths.size() > 1 && matchedPaths.first() == QLatin1String("/");
}

// Percent-decodes all or nothing: "/a%20b" becomes "/a b", while "/a%2" or bytes that are not
// valid UTF-8 give back the whole path unchanged.
QString pageKey(const QString &fullPath)
{
    const QByteArray text = fullPath.toUtf8();
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != '%') {
            bytes += text.at(i);
            continue;
        }
        if (i + 2 >= text.size() || !isxdigit(uchar(text.at(i + 1))) || !isxdigit(uchar(text.at(i + 2))))
            return fullPath;
        bytes += char(QByteArray::fromHex(text.mid(i + 1, 2)).at(0));
        i += 2;
    }
    // Stateless makes a sequence cut off at the end count as an error instead of waiting for more
    // bytes.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder(bytes);
    return decoder.hasError() ? fullPath : decoded;
}

QStringList cacheListInForce(bool isTagsview, const QStringList &cachedViews,
                             const QStringList &keepAliveNameList)
{
    return isTagsview ? cachedViews : keepAliveNameList;
}

QStringList keepAliveNamesOfTags(const QVariant &tagsViewList)
{
    QStringList names;
    if (tagsViewList.typeId() != QMetaType::QVariantList && tagsViewList.typeId() != QMetaType::QStringList)
        return names;
    for (const QVariant &tag : tagsViewList.toList()) {
        const QVariantMap record = tag.toMap();
        // A missing meta converts to an empty map, so such a tag counts as not kept alive.
        if (record.value(QStringLiteral("meta")).toMap().value(QStringLiteral("isKeepAlive")).toBool())
            names.append(record.value(QStringLiteral("name")).toString());
    }
    return names;
}

LinkKind linkKind(const QString &link)
{
    const QString text = link.trimmed();
    if (text.isEmpty())
        return LinkKind::None;
    if (text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
        text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) {
        const QUrl url(text, QUrl::StrictMode);
        return url.isValid() && !url.host().isEmpty() ? LinkKind::Outside : LinkKind::Refused;
    }
    // A location inside the program: one leading slash, no scheme, no authority ("//host").
    if (text.startsWith(QLatin1Char('/')) && !text.startsWith(QLatin1String("//")))
        return LinkKind::Internal;
    return LinkKind::Refused;
}

} // namespace FrameRules
