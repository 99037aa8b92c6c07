#pragma once

#include <QString>

/// The tags bar's texts.
namespace TagsTexts {
inline const QString NoSuchTag = QStringLiteral("请正确输入路径及完整参数（query、params）");
inline const QString Refresh = QStringLiteral("刷新");
inline const QString Close = QStringLiteral("关闭");
inline const QString CloseOthers = QStringLiteral("关闭其它");
inline const QString CloseAll = QStringLiteral("全部关闭");
inline const QString Fullscreen = QStringLiteral("当前页全屏");
} // namespace TagsTexts
