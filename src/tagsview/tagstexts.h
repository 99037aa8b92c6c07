#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

/// The tags bar's texts.
namespace TagsTexts {
inline const QString NoSuchTag = QStringLiteral("请正确输入路径及完整参数（query、params）");
inline const QString Refresh = QStringLiteral("刷新");
inline const QString Close = QStringLiteral("关闭");
inline const QString CloseOthers = QStringLiteral("关闭其它");
inline const QString CloseAll = QStringLiteral("全部关闭");
inline const QString Fullscreen = QStringLiteral("当前页全屏");
} // namespace TagsTexts

/// @brief The texts above that the tags' views show as they stand, as the QML singleton
/// `TagsTexts`, so that the views do not repeat them.
class TagsTextTable : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(TagsTexts)
    QML_SINGLETON
    Q_PROPERTY(QString refresh READ refresh CONSTANT)
    Q_PROPERTY(QString close READ close CONSTANT)
  public:
    using QObject::QObject;

    static QString refresh() { return TagsTexts::Refresh; }
    static QString close() { return TagsTexts::Close; }
};
