#include "assets.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlEngine>

namespace {
QHash<QString, QString> &manifest()
{
    static QHash<QString, QString> m;
    return m;
}
Assets::TextProvider &reader()
{
    static Assets::TextProvider r;
    return r;
}
const QHash<QString, int> &iconMap()
{
    static const QHash<QString, int> map = [] {
        QHash<QString, int> out;
        const QString key = manifest().value(QStringLiteral("iconfont.json"));
        if (key.isEmpty() || !reader())
            return out;
        const QJsonObject obj = QJsonDocument::fromJson(reader()(key)).object();
        for (auto it = obj.begin(); it != obj.end(); ++it)
            out.insert(it.key(), it.value().toInt());
        return out;
    }();
    return map;
}

// Views linked into the program as the compiled module Mattress.Views sit here under their file
// names; loading them from there gets the engine's byte code instead of a compile from source.
const QLatin1String compiledViewFolder("/qt/qml/Mattress/Views/");

QUrl compiledViewUrl(const QString &logical)
{
    if (!logical.endsWith(QLatin1String(".qml")) && !logical.endsWith(QLatin1String(".js")))
        return {};
    const QString path = QString(compiledViewFolder) + logical;
    if (!QFile::exists(QLatin1Char(':') + path))
        return {};
    QUrl url;
    url.setScheme(QStringLiteral("qrc"));
    url.setPath(path);
    return url;
}
} // namespace

void Assets::setManifest(const QHash<QString, QString> &logicalToKey, TextProvider textReader)
{
    manifest() = logicalToKey;
    reader() = std::move(textReader);
}

Assets *Assets::create(QQmlEngine *engine, QJSEngine *)
{
    return new Assets(engine);
}

QUrl Assets::url(const QString &logical) const
{
    const QString key = manifest().value(logical);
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
    return manifest().contains(logical);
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
    const QString key = manifest().value(logical);
    if (key.isEmpty() || !reader())
        return {};
    return reader()(key);
}
