#include "assets.h"

#include "appcontext.h"

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlEngine>

namespace {
// Views are linked into the program compiled, each in its module's folder under the import root
// (":/qt/qml/Mattress/Login/LoginPage.qml"); loading them from there gets the engine's byte code
// instead of a compile from source. A route or a view names a view by its bare file name, unique
// across the modules, so the folders are looked through once for every view they hold.
const QLatin1String compiledViewRoot(":/qt/qml/Mattress");

const QHash<QString, QString> &compiledViews()
{
    static const QHash<QString, QString> views = [] {
        QHash<QString, QString> byName;
        const QDir root(compiledViewRoot);
        const QStringList modules = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString &module : modules) {
            const QDir folder(root.filePath(module));
            const QStringList files =
                folder.entryList({QStringLiteral("*.qml"), QStringLiteral("*.js")}, QDir::Files);
            for (const QString &file : files)
                byName.insert(file, folder.filePath(file).mid(1)); // without the leading ':'
        }
        return byName;
    }();
    return views;
}

QUrl compiledViewUrl(const QString &logical)
{
    const QString path = compiledViews().value(logical);
    if (path.isEmpty())
        return {};
    QUrl url;
    url.setScheme(QStringLiteral("qrc"));
    url.setPath(path);
    return url;
}
} // namespace

Assets::Assets(QHash<QString, QString> logicalToKey, TextProvider reader, QObject *parent)
    : QObject(parent), m_manifest(std::move(logicalToKey)), m_reader(std::move(reader))
{
}

Assets *Assets::create(QQmlEngine *, QJSEngine *engine)
{
    return AppContext::handOut(engine, &AppContext::assets);
}

const QHash<QString, int> &Assets::iconMap() const
{
    if (!m_iconMap) {
        QHash<QString, int> map;
        const QJsonObject obj = QJsonDocument::fromJson(text(QStringLiteral("iconfont.json"))).object();
        for (auto it = obj.begin(); it != obj.end(); ++it)
            map.insert(it.key(), it.value().toInt());
        m_iconMap = std::move(map);
    }
    return *m_iconMap;
}

QUrl Assets::url(const QString &logical) const
{
    const QString key = m_manifest.value(logical);
    if (key.isEmpty())
        return {};
    if (const QUrl compiled = compiledViewUrl(logical); !compiled.isEmpty())
        return compiled;
    return QUrl(QStringLiteral("app://local") + key);
}

QUrl Assets::pathUrl(const QString &address) const
{
    if (address.startsWith(QLatin1Char('/')) && !address.startsWith(QLatin1String("//")))
        return QUrl(QStringLiteral("app://local") + address);
    return QUrl(address);
}

bool Assets::has(const QString &logical) const
{
    return m_manifest.contains(logical);
}

int Assets::iconCodePoint(const QString &className) const
{
    const QStringList parts = className.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        if (const int cp = iconMap().value(part); cp > 0)
            return cp;
    }
    return 0;
}

QString Assets::iconText(const QString &className) const
{
    const int cp = iconCodePoint(className);
    if (cp <= 0)
        return {};
    const char32_t c = static_cast<char32_t>(cp);
    return QString::fromUcs4(&c, 1);
}

QByteArray Assets::text(const QString &logical) const
{
    const QString key = m_manifest.value(logical);
    if (key.isEmpty() || !m_reader)
        return {};
    return m_reader(key);
}

QString Assets::iconFamily() const
{
    // Once per process, answered or not: every glyph asks, and a table without the font must not
    // be read again for each of them.
    static std::optional<QString> family;
    if (!family) {
        if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
            return QStringLiteral("iconfont");
        const int id = QFontDatabase::addApplicationFontFromData(text(QStringLiteral("iconfont.ttf")));
        const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
        family = families.isEmpty() ? QStringLiteral("iconfont") : families.constFirst();
    }
    return *family;
}
